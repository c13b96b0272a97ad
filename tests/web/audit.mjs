// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page as checkers see it, on a desktop and on a phone: no axe-core violation, every
// control at least 44x44 CSS pixels on the phone, no layout shift over the load, and no unload
// listener on the window.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { browserTest, fail } from './harness.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
    'utf8');

const devices = [
    { name: 'desktop', options: { viewport: { width: 1280, height: 960 } } },
    { name: 'phone', options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
        isMobile: true, hasTouch: true } },
];

await browserTest(async ({ open }) => {
    for (const { name, options } of devices) {
        const { page, context } = await open(options);
        await page.addInitScript(() => {
            window.shifts = [];
            new PerformanceObserver((list) => list.getEntries().forEach((entry) =>
                window.shifts.push(entry.value))).observe({ type: 'layout-shift', buffered: true });
        });
        await page.reload();
        await page.waitForFunction(() => document.getElementById('canvas').height === 480,
            null, { timeout: 15000 });
        await new Promise((done) => setTimeout(done, 1000));
        const shift = await page.evaluate(() => window.shifts.reduce((a, b) => a + b, 0));
        if (shift !== 0) {
            fail(`${name}: layout shift ${shift} over the load`);
        }

        await page.evaluate(axeSource);
        // Its experimental rule too: a control's name holds what it shows.
        const violations = await page.evaluate(async () => (await window.axe.run(document,
            { rules: { 'label-content-name-mismatch': { enabled: true } } }))
            .violations.map((v) => `${v.id} (${v.impact}): ` +
                v.nodes.map((node) => node.target.join(' ')).join(', ')));
        if (violations.length > 0) {
            fail(`${name}: axe finds ${violations.join('; ')}`);
        }

        const session = await context.newCDPSession(page);
        const { result } = await session.send('Runtime.evaluate', { expression: 'window' });
        const { listeners } = await session.send('DOMDebugger.getEventListeners',
            { objectId: result.objectId });
        if (listeners.some((listener) => listener.type === 'unload')) {
            fail(`${name}: the window has an unload listener`);
        }

        if (name === 'phone') {
            const small = await page.$$eval('button', (buttons) => buttons
                .filter((button) => button.getClientRects().length > 0)
                .map((button) => [button.getAttribute('aria-label') || button.textContent,
                    button.getBoundingClientRect()])
                .filter(([, box]) => box.width < 44 || box.height < 44)
                .map(([label, box]) => `${label} ${box.width}x${box.height}`));
            if (small.length > 0) {
                fail(`on a phone these controls are under 44x44: ${small.join(', ')}`);
            }
        }
        console.log(`${name}: no layout shift, no axe violation, no unload listener` +
            (name === 'phone' ? ', every control at least 44x44' : ''));
        await context.close();
    }
});
