// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page as checkers see it, on a desktop and on a phone: its description, manifest and
// icons as an installed app needs them, no axe-core violation, every
// control at least 44x44 CSS pixels on the phone, no layout shift over the load, and no unload
// listener on the window; and without JavaScript the message that it is needed, in sight, with
// nothing over it.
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

await browserTest(async ({ site, browser, open }) => {
    for (const { name, options } of devices) {
        const context = await browser.newContext({ ...options, javaScriptEnabled: false });
        const page = await context.newPage();
        await page.goto(site.url);
        const seen = await page.evaluate(() => {
            const message = document.querySelector('.without-script');
            const box = message?.getBoundingClientRect();
            const middle = box && document.elementFromPoint(box.x + box.width / 2,
                box.y + box.height / 2);
            return {
                text: message?.textContent.replace(/\s+/g, ' ').trim(),
                inside: !!box && box.top >= 0 && box.bottom <= innerHeight && box.left >= 0 &&
                    box.right <= innerWidth,
                onTop: !!middle && message.contains(middle),
                shown: [...document.querySelectorAll('#screen *')].filter((element) =>
                    element.getClientRects().length > 0).map((element) => element.id),
            };
        });
        if (seen.text !== 'This program needs a browser with JavaScript and WebAssembly.' ||
            !seen.inside || !seen.onTop || seen.shown.length > 0) {
            fail(`${name} without JavaScript: ${JSON.stringify(seen)}`);
        }
        console.log(`${name} without JavaScript: '${seen.text}' in sight, nothing over it`);
        await context.close();
    }

    for (const { name, options } of devices) {
        const { page, context } = await open(options);
        await page.addInitScript(() => {
            // An unload listener added, even if taken back later, is a deprecated call.
            window.unloadListeners = 0;
            const add = EventTarget.prototype.addEventListener;
            EventTarget.prototype.addEventListener = function (type, ...rest) {
                if (this === window && type === 'unload') {
                    ++window.unloadListeners;
                }
                return add.call(this, type, ...rest);
            };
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
        if (listeners.some((listener) => listener.type === 'unload') ||
            (await page.evaluate(() => window.unloadListeners)) !== 0) {
            fail(`${name}: the window has an unload listener`);
        }

        if (name === 'desktop') {
            const found = await page.evaluate(async () => {
                const link = document.querySelector('link[rel="manifest"]');
                const manifest = await (await fetch(link.href)).json();
                const size = (src) => new Promise((done) => {
                    const image = new Image();
                    image.onload = () => done(`${image.naturalWidth}x${image.naturalHeight}`);
                    image.onerror = () => done('missing');
                    image.src = new URL(src, link.href).href;
                });
                const icons = [];
                for (const icon of manifest.icons) {
                    icons.push(`${icon.sizes} ${icon.purpose} ${await size(icon.src) === icon.sizes}`);
                }
                const touch = document.querySelector('link[rel="apple-touch-icon"]');
                return {
                    description: document.querySelector('meta[name="description"]')?.content || '',
                    theme: document.querySelector('meta[name="theme-color"]')?.content,
                    fields: [manifest.name, manifest.short_name, manifest.display,
                        manifest.theme_color, manifest.background_color, manifest.start_url],
                    icons,
                    touch: touch ? await size(touch.href) : 'missing',
                };
            });
            const wanted = {
                fields: ['Climate map', 'Climate map', 'standalone', '#000000', '#000000', './'],
                icons: ['192x192 any true', '512x512 any true', '512x512 maskable true'],
            };
            if (found.description.length < 50 || found.theme !== '#000000' ||
                found.fields.join() !== wanted.fields.join() ||
                found.icons.join() !== wanted.icons.join() || found.touch !== '180x180') {
                fail(`the page's identity: ${JSON.stringify(found)}`);
            }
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
