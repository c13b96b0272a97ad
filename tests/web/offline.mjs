// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page offline after one visit: reloaded with the browser offline it runs, its first
// question that of climate-snapshot; and a new release's service worker, installed while a
// page of the old one is open, leaves that page the old files, and at its reload serves the
// new files alone and leaves no old cache behind.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserTest, fail, setting, startServer, workFolder } from './harness.mjs';

const built = setting('CLIMATE_WEB_DIR');
const folder = join(workFolder(), 'site');
mkdirSync(folder, { recursive: true });
for (const file of readFileSync(join(built, 'browser-files.txt'), 'utf8').split('\n')
    .filter(Boolean)) {
    copyFileSync(join(built, file), join(folder, file));
}

const textFile = join(workFolder(), 'questions.txt');
execFileSync(setting('CLIMATE_SNAPSHOT'), ['--questions-only', '--text', textFile]);
const question = readFileSync(textFile, 'utf8').split('\n')[0].trim().replace(/\s+0$/, '');

const firstSaid = (page) => page.waitForFunction(() =>
    document.querySelector('#spoken p')?.textContent, null, { timeout: 15000 })
    .then((handle) => handle.jsonValue());
// Playwright's evaluate has no deadline of its own, and one whose promise never settles (a
// request the worker leaves unanswered, say) would hold the test until CTest ends it.
async function within(seconds, work, what) {
    let timer;
    const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what}: no answer within ${seconds} s`)),
            seconds * 1000);
    });
    try {
        return await Promise.race([work, late]);
    } finally {
        clearTimeout(timer);
    }
}
const evaluate = (page, what, check, arg) => within(20, page.evaluate(check, arg), what);
const cacheNames = (page) => evaluate(page, 'the cache names', () => caches.keys());
const workers = (page) => evaluate(page, 'the workers', async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const state = (worker) => worker?.state ?? 'none';
    return `${location.href}: active ${state(registration?.active)}, waiting ` +
        `${state(registration?.waiting)}, controller ${state(navigator.serviceWorker.controller)}`;
});

// Waits until `check`, run in the page (it may return a promise), holds; through a navigation
// of the page (the hand-over's reload), which ends a check unanswered. Each check is bounded
// too, since one may wait for the navigation that ends it.
async function until(page, check, arg, seconds, otherwise) {
    const deadline = Date.now() + seconds * 1000;
    const holds = () => within(seconds, page.evaluate(check, arg), `a check of ${page.url()}`)
        .catch((error) => {
            if (/context was destroyed|navigat/i.test(error.message)) {
                return false;
            }
            throw error;
        });
    while (!(await holds())) {
        if (Date.now() > deadline) {
            await otherwise();
        }
        await new Promise((done) => setTimeout(done, 200));
    }
}

await browserTest(async ({ browser }) => {
    const site = await startServer(folder);
    const context = await browser.newContext();
    const problems = [];
    let page = await context.newPage();
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(site.url);
    await until(page, async () => {
        const ready = await navigator.serviceWorker.ready;
        const names = await caches.keys();
        return ready.active !== null && names.length === 1 &&
            (await (await caches.open(names[0])).match('climate-map.wasm')) !== undefined;
    }, null, 15, () => fail('one visit did not leave the page\'s files in a cache'));
    const [first] = await cacheNames(page);
    const version = readFileSync(join(folder, 'service-worker.js'), 'utf8')
        .match(/cacheName = '([^']+)'/)[1];
    if (first !== version) {
        fail(`the cache is '${first}', not the release's '${version}'`);
    }

    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => document.getElementById('canvas').height === 480, null,
        { timeout: 15000 }).catch(() => fail('offline, the page did not start'));
    const said = await firstSaid(page);
    if (said !== question) {
        fail(`offline, the first question is '${said}', not climate-snapshot's '${question}'`);
    }
    console.log(`offline after one visit: the page runs and asks '${said}' (cache ${first})`);

    // A new release: another worker, another file.
    await context.setOffline(false);
    const next = `${version}-next`;
    writeFileSync(join(folder, 'service-worker.js'), readFileSync(join(folder,
        'service-worker.js'), 'utf8').replace(version, next));
    writeFileSync(join(folder, 'index.css'), readFileSync(join(folder, 'index.css'), 'utf8') +
        '/* the next release */\n');
    // A page opened while the old release's worker runs gets the old release whole, while the
    // new release's worker installs and waits.
    await page.close();
    page = await context.newPage();
    await page.goto(site.url);
    await until(page, async () => Boolean((await navigator.serviceWorker.getRegistration())
        ?.waiting), null, 20, () => fail('the new release\'s worker did not install'));
    const during = await evaluate(page, 'index.css for the old release\'s page',
        async () => (await fetch('index.css')).text());
    if (during.includes('the next release')) {
        fail('a page of the old release got a file of the new one');
    }
    // Reloaded with no other page open: the new release takes over, its files alone. The old
    // worker answers with a stand-in that loads the page again once the new worker is active.
    await page.reload();
    await until(page, async (name) => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === name &&
            navigator.serviceWorker.controller !== null;
    }, next, 20, async () =>
        fail(`the caches are ${(await cacheNames(page)).join(', ')}, not only '${next}' ` +
            `(${await workers(page)})`));
    // The page now under the new worker: the new file.
    const css = await evaluate(page, 'index.css under the new release',
        async () => (await fetch('index.css')).text());
    if (!css.includes('the next release')) {
        fail('under the new release\'s worker the page still gets the old file');
    }
    console.log(`a new release's worker replaced the cache: ${next}`);
    await context.close();
    await site.close();
    if (problems.length > 0) {
        fail(problems.join('; '));
    }
});
