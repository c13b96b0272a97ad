// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page embedded in another site's page, as the README shows it: the host's own field has
// the keyboard until a click on the program, after which typed answers reach the program and
// not the host; Alt+Enter puts the frame in full screen where the frame allows it, and does
// nothing where it does not.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserTest, fail, press, snapshot, startServer, untilCanvas, workFolder }
    from './harness.mjs';
import { same } from './pictures.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

await browserTest(async ({ site, browser }) => {
    // The host: another origin (another port), with a field of its own and two frames.
    const folder = join(workFolder(), 'host');
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'index.html'), `<!doctype html>
<title>A host</title>
<p><input id="field" autofocus></p>
<iframe id="allowed" src="${site.url}index.html" width="660" height="520"
        allow="fullscreen"></iframe>
<iframe id="plain" src="${site.url}index.html" width="330" height="260"></iframe>
`);
    const host = await startServer(folder);
    const context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
    const problems = [];
    await context.route('**/*', (route) => {
        const url = route.request().url();
        if (url.startsWith(site.origin + '/') || url.startsWith(host.origin + '/')) {
            return route.continue();
        }
        problems.push(`request outside the sites: ${url}`);
        return route.abort();
    });
    const page = await context.newPage();
    page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(host.url);
    const frames = {};
    for (const id of ['allowed', 'plain']) {
        frames[id] = await (await page.$(`#${id}`)).contentFrame();
        await frames[id].waitForFunction(() => document.getElementById('canvas').height === 480,
            null, { timeout: 15000 });
    }
    await page.focus('#field');
    await press(page, '4');
    if ((await page.inputValue('#field')) !== '4') {
        fail('the host\'s field did not have the keyboard');
    }

    // A click on the program, then the answers.
    const frame = frames.allowed;
    await (await frame.$('#canvas')).click();
    await press(page, '7', 'Enter', '0', 'Enter', '1');
    const expected = await snapshot('embedded', ['--questions-only', '--type',
        '7\\r0\\r1\\r\\r\\r']);
    // The third answer is still open: the first two rows are the snapshot's.
    await untilCanvas(frame, 10, (shot) => same(shot, expected, 0, 32)).catch((error) =>
        fail(`after a click the typed answers did not arrive: ${error.message}`));
    if ((await page.inputValue('#field')) !== '4') {
        fail(`the keys reached the host's field: '${await page.inputValue('#field')}'`);
    }
    console.log('a click on the program in a frame: the typed answers arrive there');

    await press(page, 'Alt+Enter');
    await frame.waitForFunction(() => document.fullscreenElement?.id === 'screen', null,
        { timeout: 5000 }).catch(() => fail('Alt+Enter did not put the frame in full screen'));
    await press(page, 'Alt+Enter');
    await frame.waitForFunction(() => document.fullscreenElement === null, null,
        { timeout: 5000 }).catch(() => fail('Alt+Enter again did not leave full screen'));
    console.log('Alt+Enter in a frame that allows full screen: in and out');

    const plain = frames.plain;
    await (await plain.$('#canvas')).click();
    await press(page, 'Alt+Enter');
    await pause(500);
    if (await plain.evaluate(() => document.fullscreenElement !== null)) {
        fail('a frame without the permission went to full screen');
    }
    if (await plain.evaluate(() => !document.getElementById('message').hidden)) {
        fail('refused full screen ended the program');
    }
    console.log('Alt+Enter in a frame that does not allow it: nothing happens');
    await context.close();
    await host.close();
    if (problems.length > 0) {
        fail(problems.join('; '));
    }
});
