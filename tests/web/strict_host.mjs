// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A host that sends a strict Content-Security-Policy (no inline script, style or handler; only
// its own files, and WebAssembly): the page works unchanged. The first question appears, the
// keypad types, the service worker that keeps the page for offline use runs, the end page's
// "Start again" starts the program again, and the browser reports no violation and no console
// error. The host also forbids guessing types (nosniff).
import { answerQuestions, browserTest, fail, openPage, press, setting, snapshot, startServer,
    untilCanvas } from './harness.mjs';
import { same } from './pictures.mjs';

const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'";

await browserTest(async ({ browser }) => {
    const strict = await startServer(setting('CLIMATE_WEB_DIR'),
        { headers: { 'Content-Security-Policy': policy, 'X-Content-Type-Options': 'nosniff' } });
    const { page, problems, context } = await openPage(browser, strict,
        { viewport: { width: 1000, height: 800 } });
    // Violations are reported as events too, also those the console would not show.
    await page.addInitScript(() => {
        window.violations = [];
        document.addEventListener('securitypolicyviolation',
            (event) => window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
    });
    const violations = [];
    const started = async () => {
        await page.waitForFunction(() => document.getElementById('canvas').height === 480 &&
            document.getElementById('message').hidden, null, { timeout: 15000 });
    };
    const collect = async () => violations.push(...await page.evaluate(() => window.violations));
    await page.goto(strict.url);
    await started();
    console.log('under the policy: the first question');

    await page.getByRole('button', { name: 'Keypad' }).click();
    for (const name of ['1', '2', 'Enter']) {
        await page.getByRole('button', { name, exact: true }).click();
    }
    await answerQuestions(page, 0, 0);
    const expected = await snapshot('strict', ['--questions-only', '--type',
        '12\\r0\\r0\\r\\r\\r']);
    await untilCanvas(page, 10, (shot) => same(shot, expected, 0, 48)).catch((error) =>
        fail(`under the policy the keypad's answer did not arrive: ${error.message}`));
    console.log('under the policy: the keypad types');

    const workerState = () => page.evaluate(async () =>
        (await navigator.serviceWorker.getRegistration())?.active?.state);
    let worker = await workerState();
    for (const deadline = Date.now() + 15000; worker !== 'activated' && Date.now() < deadline;) {
        await new Promise((done) => setTimeout(done, 200));
        worker = await workerState();
    }
    if (worker !== 'activated') {
        fail(`under the policy the service worker is ${worker}`);
    }
    console.log('under the policy: the service worker runs');

    await press(page, 'Control+Pause');
    await page.getByRole('link', { name: 'Start again' }).waitFor({ timeout: 5000 });
    await collect();
    await page.getByRole('link', { name: 'Start again' }).click();
    await started();
    await collect();
    console.log('under the policy: ended, and started again');

    await context.close();
    await strict.close();
    const seen = [...problems, ...violations];
    if (seen.length > 0) {
        fail(`under the policy: ${seen.join('; ')}`);
    }
    // The page's script, its modules and its messages, each from its own file.
    const scripts = ['/messages.js', '/index.js', '/fit.js', '/keypad.js', '/land.js'];
    const unloaded = scripts.filter((path) => !strict.requests.some((r) => r.path === path));
    if (unloaded.length > 0) {
        fail(`the page did not load its scripts from their own files: ${unloaded.join(' ')}`);
    }
});
