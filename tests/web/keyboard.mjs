// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page by keyboard alone: Tab and Shift+Tab go through the canvas and the page's controls
// with a focus ring seen; Enter and Space press a control; on the canvas every key is the
// program's, Tab too; Ctrl+F6, as the line under the screen says, leaves the canvas, so that in
// another site's frame Tab then goes on to the host's next element.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserTest, fail, startServer, workFolder } from './harness.mjs';

// The focused element, as the page names it, and whether its focus ring shows.
const focused = (target) => target.evaluate(() => {
    const element = document.activeElement;
    const style = getComputedStyle(element);
    return {
        name: element === document.body ? 'body' : element.id ||
            element.getAttribute('aria-label') || element.textContent.trim(),
        ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
    };
});

await browserTest(async ({ site, browser, open }) => {
    const { page } = await open();
    // Keys that reach the document, where the program's layer listens.
    await page.evaluate(() => {
        window.programKeys = [];
        document.addEventListener('keydown', (event) => window.programKeys.push(event.key));
    });
    if (!(await page.locator('#summary').textContent()).includes('Ctrl+F6 leaves the keyboard')) {
        fail('the line under the screen does not name the key that leaves the canvas');
    }

    // Tab order, forwards and back, each stop with its ring.
    const order = ['canvas', 'Slower', 'Faster', 'keypad-switch'];
    const stops = [];
    for (let n = 0; n < order.length; ++n) {
        await page.keyboard.press(n === 0 ? 'Tab' : n === 1 ? 'Control+F6' : 'Tab');
        stops.push(await focused(page));
    }
    for (const back of [order[2], order[1]]) {
        await page.keyboard.press('Shift+Tab');
        stops.push({ ...(await focused(page)), back });
    }
    const names = stops.map((stop) => stop.name);
    const expected = [...order, order[2], order[1]];
    if (names.join() !== expected.join()) {
        fail(`Tab, Ctrl+F6, Tab, Tab, Shift+Tab, Shift+Tab visited ${names.join(', ')}, ` +
            `not ${expected.join(', ')}`);
    }
    const ringless = stops.filter((stop) => !stop.ring).map((stop) => stop.name);
    if (ringless.length > 0) {
        fail(`no focus ring on ${ringless.join(', ')}`);
    }
    console.log(`Tab order ${order.join(', ')} and back, each with its focus ring`);

    // Enter and Space press the focused Slower; neither reaches the program.
    const pace = () => page.locator('#pace-text').textContent();
    const before = await page.evaluate(() => window.programKeys.length);
    const paces = [];
    for (const key of ['Enter', ' ']) {
        await page.keyboard.press(key);
        await page.waitForFunction((previous) =>
            document.getElementById('pace-text').textContent !== previous,
        paces.at(-1) || 'full speed', { timeout: 5000 }).catch(() => {});
        paces.push(await pace());
    }
    if (paces.join() !== '10,000 steps/s,3,000 steps/s') {
        fail(`Enter and Space on Slower gave the paces ${paces.join(', ')}`);
    }
    const leaked = (await page.evaluate(() => window.programKeys)).slice(before);
    if (leaked.filter((key) => key === 'Enter' || key === ' ').length > 0) {
        fail(`the keys that pressed Slower reached the program too: ${leaked.join(', ')}`);
    }
    console.log(`Enter and Space on Slower: ${paces.join(', ')}`);

    // On the canvas Tab is the program's: it arrives and the canvas keeps the keyboard.
    await page.locator('#canvas').focus();
    await page.evaluate(() => { window.programKeys = []; });
    await page.keyboard.press('Tab');
    const kept = await focused(page);
    if (kept.name !== 'canvas' ||
        (await page.evaluate(() => window.programKeys.join())) !== 'Tab') {
        fail(`Tab on the canvas: focus on ${kept.name}, the program got ` +
            `${await page.evaluate(() => window.programKeys.join())}`);
    }
    console.log('Tab on the canvas goes to the program');

    // In another site's frame: a click gives the program the keyboard, Tab stays with it,
    // Ctrl+F6 leaves, and Tab goes on to the host's next element.
    const folder = join(workFolder(), 'host');
    mkdirSync(folder, { recursive: true });
    const host = await startServer(folder);
    const hostUrl = host.url.replace('127.0.0.1', 'localhost');
    writeFileSync(join(folder, 'index.html'), `<!doctype html>
<title>A host</title>
<p><button id="before">Before</button></p>
<iframe id="frame" src="${site.url}index.html" width="660" height="520"
        allow="fullscreen"></iframe>
<p><button id="after">After</button></p>
`);
    const context = await browser.newContext({ viewport: { width: 900, height: 700 } });
    const hostPage = await context.newPage();
    await hostPage.goto(hostUrl);
    const frame = await (await hostPage.$('#frame')).contentFrame();
    await frame.waitForFunction(() => document.getElementById('canvas').height === 480, null,
        { timeout: 15000 });
    if (new URL(frame.url()).hostname === new URL(hostPage.url()).hostname) {
        fail('the frame is not of another site');
    }
    await (await frame.$('#canvas')).click();
    const hostFocus = () => hostPage.evaluate(() => document.activeElement.id);
    await hostPage.keyboard.press('Tab');
    await hostPage.keyboard.press('Shift+Tab');
    if ((await hostFocus()) !== 'frame' || (await focused(frame)).name !== 'canvas') {
        fail('Tab or Shift+Tab on the canvas in a frame left the canvas');
    }
    await hostPage.keyboard.press('Control+F6');
    const left = (await focused(frame)).name;
    if (left === 'canvas') {
        fail('Ctrl+F6 did not leave the canvas in a frame');
    }
    let tabs = 0;
    while ((await hostFocus()) !== 'after' && tabs < 10) {
        await hostPage.keyboard.press('Tab');
        ++tabs;
    }
    if ((await hostFocus()) !== 'after') {
        fail(`after Ctrl+F6, ten Tabs did not reach the host's next element (focus on ` +
            `${await hostFocus()})`);
    }
    console.log(`in another site's frame: Ctrl+F6 moved to ${left}, ${tabs} Tabs reached the ` +
        'host\'s next element');
    await context.close();
    await host.close();
});
