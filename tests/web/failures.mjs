// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// What the page says when the program cannot run, each message a line of its own: opened from
// a file, that its folder must be served over HTTP, with the command; the program's code
// missing, damaged or out of reach, or its script missing, that the file named could not be
// loaded; "Loading…" until the program starts on a slow line; the end page with its offer to
// start again. An error of a script that is not the page's leaves the program running.
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { answerQuestions, browserTest, fail, openPage, press, setting, snapshot, untilCanvas }
    from './harness.mjs';
import { same } from './pictures.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The lines the page shows instead of the program, once it shows them, and the message's role.
async function messageLines(page) {
    await page.waitForFunction(() => !document.getElementById('message').hidden, null,
        { timeout: 10000 }).catch(() => fail('the page shows no message'));
    return page.evaluate(() => {
        const message = document.getElementById('message');
        const lines = [...message.children].map((line) => ({
            text: line.textContent, link: line.querySelector('a')?.textContent,
            code: line.querySelector('code')?.textContent,
            centred: getComputedStyle(line).textAlign === 'center' ||
                getComputedStyle(message).textAlign === 'center',
        }));
        return { role: message.getAttribute('role'), lines,
            canvasShown: document.getElementById('canvas').offsetParent !== null };
    });
}

function expectLines(what, said, role, patterns) {
    const texts = said.lines.map((line) => line.text);
    if (said.role !== role || said.canvasShown || texts.length !== patterns.length ||
        patterns.some((pattern, i) => !pattern.test(texts[i])) ||
        said.lines.some((line) => !line.centred)) {
        fail(`${what}: the page says ${JSON.stringify(said)}`);
    }
    console.log(`${what}: ${texts.map((t) => `'${t}'`).join(' / ')} (${role})`);
}

await browserTest(async ({ site, browser, open }) => {
    // From disk: no program is loaded, and the command serves this very folder.
    const folder = setting('CLIMATE_WEB_DIR');
    const disk = await browser.newContext();
    const local = await disk.newPage();
    await local.goto(pathToFileURL(join(folder, 'index.html')).href);
    const fromDisk = await messageLines(local);
    expectLines('opened from a file', fromDisk, 'alert',
        [/served over HTTP/, /./, /^python3 -m http\.server /, /open/,
            /^http:\/\/127\.0\.0\.1:8000\/$/]);
    const command = fromDisk.lines[2].code;
    if (!command.includes(`--directory ${folder}/`) && !command.includes(`"${folder}/"`)) {
        fail(`the command '${command}' does not serve ${folder}`);
    }
    await disk.close();

    // The program's files answered wrongly, or not at all: the file is named. The browser's
    // own report of the failed request is all that reaches its console.
    const broken = [
        { what: 'climate-map.wasm missing', file: 'climate-map.wasm',
            answer: { status: 404, body: 'not found' },
            said: /^climate-map\.wasm could not be loaded: the server answered 404 Not Found\.$/,
            expected: /404/ },
        { what: 'climate-map.wasm damaged', file: 'climate-map.wasm',
            answer: { status: 200, contentType: 'application/wasm', body: '<!doctype html>' },
            said: /^climate-map\.wasm could not be loaded: it is not a program/,
            expected: /CompileError/ },
        { what: 'climate-map.wasm out of reach', file: 'climate-map.wasm', abort: true,
            said: /^climate-map\.wasm could not be loaded: the connection failed\.$/,
            expected: /request failed|ERR_FAILED/ },
        { what: 'climate-map.js missing', file: 'climate-map.js',
            answer: { status: 404, body: 'not found' },
            said: /^climate-map\.js could not be loaded\.$/, expected: /404|ERR_ABORTED/ },
    ];
    for (const { what, file, answer, abort, said, expected } of broken) {
        const opened = await openPage(browser, site);
        await opened.page.route(`**/${file}`,
            (route) => (abort ? route.abort() : route.fulfill(answer)));
        await opened.page.goto(site.url);
        const lines = await messageLines(opened.page);
        expectLines(what, lines, 'alert', [said, /^Try again$/]);
        if (lines.lines[1].link !== 'Try again') {
            fail(`${what}: 'Try again' is not a link`);
        }
        const unexpected = opened.problems.filter((p) => !expected.test(p));
        if (unexpected.length > 0 || opened.problems.length === 0) {
            fail(`${what}: the page reported ${opened.problems.join('; ')}`);
        }
        await opened.context.close();
    }

    // A slow line: "Loading…" is announced until the program starts.
    const slow = await openPage(browser, site);
    let release;
    const held = new Promise((done) => { release = done; });
    await slow.page.route('**/climate-map.wasm', async (route) => {
        await held;
        await route.continue();
    });
    await slow.page.goto(site.url);
    await pause(500);
    const loading = await slow.page.getByRole('status').textContent();
    if (loading !== 'Loading…' || !(await slow.page.getByRole('status').isVisible())) {
        fail(`while the program loads the page says '${loading}'`);
    }
    release();
    await slow.page.waitForFunction(() => document.getElementById('canvas').height === 480 &&
        document.getElementById('loading').hidden, null, { timeout: 10000 })
        .catch(() => fail('"Loading…" stayed after the program started'));
    console.log('on a slow line: "Loading…" until the program starts');
    await slow.context.close();

    // Another script's error (a host's, an extension's) is not the program's.
    const { page, problems } = await open();
    await page.addScriptTag(
        { content: 'setTimeout(function () { throw new Error("not ours"); });' });
    await page.evaluate(() => { Promise.reject(new Error('not ours either')); });
    await pause(300);
    const foreign = problems.splice(0).filter((p) => !/not ours/.test(p));
    if (foreign.length > 0) {
        fail(`besides the other script's errors: ${foreign.join('; ')}`);
    }
    await answerQuestions(page, 8);
    const answered = await snapshot('foreign-error', ['--questions-only', '--type',
        '8\\r\\r\\r\\r\\r']);
    await untilCanvas(page, 10, (shot) => same(shot, answered, 0, 16)).catch((error) =>
        fail(`after another script's error the program did not go on: ${error.message}`));
    console.log('another script\'s error: the program goes on');

    // The end page: the text and the offer to start again, each on a line of its own.
    await press(page, 'Control+Pause');
    expectLines('the end', await messageLines(page), 'status',
        [/^The program has ended\.$/, /^Start again$/]);
});
