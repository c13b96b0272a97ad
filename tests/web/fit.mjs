// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page fits every screen: on a phone upright and sideways, in a 500x400 window and in a
// 640x480 one, the whole 640x480 screen lies inside the viewport at the largest scale its
// place allows, the line of the keys under it and, on a touch screen or once asked for with
// the "Keypad" switch, the keypad beside or below it, none over another. Below one device
// pixel a pixel the picture is smoothed rather than losing glyph strokes. The canvas has an
// accessible name, the title stays "Untitled", and full screen leaves only the picture.
import { browserTest, fail, press } from './harness.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The boxes of what the page shows, in CSS pixels, and the canvas's rendering.
function shown(page) {
    return page.evaluate(() => {
        const box = (id) => {
            const element = document.getElementById(id);
            if (element.offsetParent === null && getComputedStyle(element).position !== 'fixed') {
                return null;
            }
            const r = element.getBoundingClientRect();
            return { x: r.x, y: r.y, right: r.right, bottom: r.bottom, width: r.width,
                height: r.height };
        };
        return {
            viewport: { width: innerWidth, height: innerHeight },
            ratio: devicePixelRatio,
            canvas: box('canvas'), summary: box('summary'), controls: box('controls'),
            keypad: box('keypad'),
            rendering: getComputedStyle(document.getElementById('canvas')).imageRendering,
        };
    });
}

const overlap = (a, b) => a && b && a.x < b.right - 0.5 && b.x < a.right - 0.5 &&
    a.y < b.bottom - 0.5 && b.y < a.bottom - 0.5;
const inside = (a, v) => a.x >= 0 && a.y >= 0 && a.right <= v.width + 0.01 &&
    a.bottom <= v.height + 0.01;

function check(name, s, { keypad, beside, scale }) {
    const { canvas, viewport } = s;
    const what = `${name}: ${JSON.stringify(s)}`;
    if (!canvas || !inside(canvas, viewport)) {
        fail(`${what}: the screen is not inside the viewport`);
    }
    if (Math.abs(canvas.width / canvas.height - 4 / 3) > 0.01) {
        fail(`${what}: the screen is not 4:3`);
    }
    if (Math.abs(canvas.width - 640 * scale) > 1) {
        fail(`${what}: the screen is ${canvas.width} wide, not ${640 * scale}`);
    }
    for (const part of ['summary', 'controls', 'keypad']) {
        if (s[part] && (!inside(s[part], viewport) || overlap(s[part], canvas))) {
            fail(`${what}: the ${part} is outside the viewport or over the screen`);
        }
    }
    if (overlap(s.summary, s.keypad) || overlap(s.controls, s.keypad) ||
        overlap(s.summary, s.controls)) {
        fail(`${what}: the summary, the controls and the keypad overlap`);
    }
    if (!s.summary || s.summary.y < canvas.bottom) {
        fail(`${what}: the summary is not under the screen`);
    }
    if (Boolean(s.keypad) !== keypad) {
        fail(`${what}: the keypad is ${s.keypad ? 'shown' : 'hidden'}`);
    }
    if (keypad && (beside ? s.keypad.x < canvas.right : s.keypad.y < canvas.bottom)) {
        fail(`${what}: the keypad is not ${beside ? 'beside' : 'below'} the screen`);
    }
    const wanted = canvas.width * s.ratio >= 640 ? 'pixelated' : 'auto';
    if (s.rendering !== wanted) {
        fail(`${what}: drawn ${s.rendering}, not ${wanted}`);
    }
}

await browserTest(async ({ open }) => {
    // The scale each place allows: the viewport less the line under the screen and the keypad.
    const cases = [
        { name: 'phone upright', device: { viewport: { width: 390, height: 844 },
            deviceScaleFactor: 3, isMobile: true, hasTouch: true },
        keypad: true, beside: false, scale: 390 / 640 },
        { name: 'phone sideways', device: { viewport: { width: 844, height: 390 },
            deviceScaleFactor: 3, isMobile: true, hasTouch: true },
        // The line of keys under the screen takes two lines there.
        keypad: true, beside: true, scale: (390 - 38) / 480, slack: 0.02 },
        // In a window this narrow the controls, with the pace's, go under the line of keys,
        // and the line of keys takes two lines.
        { name: '500x400 window', device: { viewport: { width: 500, height: 400 } },
            keypad: false, scale: (400 - 64) / 480, slack: 0.01 },
        { name: '640x480 window', device: { viewport: { width: 640, height: 480 } },
            keypad: false, scale: (480 - 64) / 480, slack: 0.01 },
    ];
    for (const { name, device, keypad, beside, scale, slack = 0 } of cases) {
        const { page, context } = await open(device);
        const s = await shown(page);
        // The line under the screen takes what it needs; the screen has the rest.
        const size = s.canvas.width / 640;
        if (size < scale - slack || size > scale + slack) {
            fail(`${name}: the screen is scaled ${size}, not about ${scale}`);
        }
        check(name, s, { keypad, beside, scale: size });
        console.log(`${name}: the screen ${s.canvas.width.toFixed(1)}x` +
            `${s.canvas.height.toFixed(1)} at ${s.canvas.x.toFixed(1)},${s.canvas.y.toFixed(1)}` +
            (keypad ? `, the keypad ${beside ? 'beside' : 'below'} it` : ''));

        if (name === 'phone upright') {
            // Turned sideways, the same page rearranges.
            await page.setViewportSize({ width: 844, height: 390 });
            await pause(100);
            check('turned sideways', await shown(page), { keypad: true, beside: true,
                scale: (await shown(page)).canvas.width / 640 });
        }
        if (name === '500x400 window') {
            // The keypad on a desktop: asked for, shown beside or below; asked away, gone.
            const toggle = page.getByRole('button', { name: 'Keypad' });
            await toggle.click();
            await pause(100);
            const withPad = await shown(page);
            check('500x400 with the keypad', withPad,
                { keypad: true, beside: withPad.keypad?.x >= withPad.canvas.right,
                    scale: withPad.canvas.width / 640 });
            if ((await toggle.getAttribute('aria-pressed')) !== 'true') {
                fail('the Keypad switch does not say it is on');
            }
            await page.getByRole('button', { name: '7', exact: true }).click();
            await toggle.click();
            await pause(100);
            check('500x400 without the keypad again', await shown(page),
                { keypad: false, scale: s.canvas.width / 640 });
            console.log('500x400: the keypad switched on, used with the mouse, and off');
        }
        await context.close();
    }

    // A touch on a screen whose pointer is a mouse brings the keypad too.
    {
        const { page, context } = await open({ viewport: { width: 1000, height: 700 } });
        await page.evaluate(() => window.dispatchEvent(new TouchEvent('touchstart')));
        await pause(100);
        const touched = await shown(page);
        check('a touch on a desktop', touched, { keypad: true,
            beside: touched.keypad?.x >= touched.canvas.right, scale: touched.canvas.width / 640 });
        console.log('a touch on a desktop: the keypad');
        await context.close();
    }

    // What a screen reader finds, and full screen with nothing but the picture.
    const { page, context } = await open({ viewport: { width: 1280, height: 1000 } });
    if ((await page.title()) !== 'Untitled') {
        fail(`the title is '${await page.title()}'`);
    }
    const named = await page.getByRole('img').getAttribute('aria-label');
    if (!named || !/climate map/i.test(named)) {
        fail(`the canvas is named '${named}'`);
    }
    const summary = await page.locator('#summary').innerText();
    for (const words of ['t temperature', 'a altitude', 'Pause', 'Alt+Enter full screen',
        'Ctrl+Break ends']) {
        if (!summary.replace(/\s+/g, ' ').includes(words)) {
            fail(`the key summary '${summary}' lacks '${words}'`);
        }
    }
    await press(page, 'Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'screen', null,
        { timeout: 5000 }).catch(() => fail('Alt+Enter did not enter full screen'));
    await pause(200);
    const full = await shown(page);
    if (full.summary || full.controls || full.keypad) {
        fail(`in full screen the page shows more than the picture: ${JSON.stringify(full)}`);
    }
    await press(page, 'Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
    await pause(200);
    if (!(await shown(page)).summary) {
        fail('after full screen the key summary is not back');
    }
    console.log(`the canvas is '${named}'; the key summary is hidden in full screen only`);
    await context.close();
});
