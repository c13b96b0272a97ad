// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The browser keeps its own keys: reload, zoom, its tabs and windows, its full screen and its
// developer tools go to the browser untouched and never reach the program; every other key is
// the program's, as before, and what types no character is held back from the browser. Typed
// between them, the answer is the one the program's keys make.
import { browserTest, fail, openPage, press, snapshot, untilCanvas } from './harness.mjs';
import { same } from './pictures.mjs';

// [keys as Playwright names them, the browser's?]
const cases = [
    ['F5', true], ['Shift+F5', true], ['Control+F5', true],
    ['Control+r', true], ['Control+Shift+R', true], ['Meta+r', true],
    ['Control+Equal', true], ['Control+Shift+Equal', true], ['Control+Minus', true],
    ['Control+0', true], ['Control+NumpadAdd', true], ['Control+NumpadSubtract', true],
    ['Control+t', true], ['Control+n', true], ['Control+w', true], ['Control+Tab', true],
    ['Control+PageDown', true], ['F11', true], ['F12', true], ['Control+Shift+I', true],
    ['Control+Shift+J', true], ['Control+Shift+C', true],
    // The program's: the bell, Backspace as Ctrl+H, function keys with and without Ctrl,
    // Alt with a letter, Tab, and keys that type.
    ['Control+g', false], ['Control+h', false], ['F3', false], ['Control+F11', false],
    ['Control+F12', false], ['Alt+t', false], ['Tab', false], ['3', false], ['Shift+E', false],
    ['Control+1', false],
];

await browserTest(async ({ site, browser }) => {
    const { page, problems } = await openPage(browser, site);
    // Every press as the page's first listener sees it, whether the program's listener (on
    // the document, after the page's own) got it, and whether it was held back in the end.
    await page.addInitScript(() => {
        window.presses = [];
        window.addEventListener('keydown', (event) => {
            const press = { key: event.key, reached: false };
            window.presses.push(press);
            setTimeout(() => { press.held = event.defaultPrevented; }, 0);
        }, true);
    });
    await page.goto(site.url);
    await page.waitForFunction(() => document.getElementById('canvas').height === 480, null,
        { timeout: 15000 });
    // The program has the keyboard while its canvas has the focus (a click gives it).
    await page.locator('#canvas').focus();
    await page.evaluate(() => document.addEventListener('keydown', () => {
        window.presses[window.presses.length - 1].reached = true;
    }));

    await press(page, '1');
    for (const [keys, browsers] of cases) {
        const before = await page.evaluate(() => window.presses.length);
        await press(page, keys);
        const seen = await page.evaluate((n) => window.presses.slice(n), before);
        // The last press is the key; the ones before it are its modifiers, which stay the
        // program's (Ctrl alone means nothing to the browser).
        const key = seen[seen.length - 1];
        const typed = keys === '3' || keys === 'Shift+E';
        if (!key) {
            fail(`${keys}: no key press arrived`);
        }
        if (browsers ? key.reached || key.held : !key.reached || key.held === typed) {
            fail(`${keys}: ${key.reached ? 'reached' : 'did not reach'} the program and was ` +
                `${key.held ? '' : 'not '}held back from the browser`);
        }
    }
    console.log(`${cases.filter((c) => c[1]).length} keys went to the browser alone, ` +
        `${cases.filter((c) => !c[1]).length} to the program`);

    // What reached the program: 1, the bell, Ctrl+H taking back the 1, Tab's refused blanks,
    // 3 and E; the rest have no code or none that an answer takes.
    await press(page, 'Enter');
    const expected = await snapshot('browser-keys', ['--questions-only', '--type',
        '1\\a\\b\\t3E\\r\\r\\r\\r\\r']);
    await untilCanvas(page, 10, (shot) => same(shot, expected, 0, 16)).catch((error) =>
        fail(`the answer is not that of the program's keys: ${error.message}`));
    console.log('the answer holds the program\'s keys only');
    if (problems.length > 0) {
        fail(problems.join('; '));
    }
});
