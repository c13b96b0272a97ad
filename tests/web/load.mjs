// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page loads from a plain static server with nothing but the files of the browser folder
// (browser-files.txt), titled "Untitled", without a console error or warning; the canvas, with
// the line of the keys under it, is centred on black and scaled by the largest whole factor
// that fits; a browser without WebAssembly gets a plain message, and one whose canvas cannot
// be drawn on a message that the program stopped.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserTest, fail, openPage, pageMessage, setting } from './harness.mjs';

// The canvas and, below it, how far the line under it reaches, in device pixels.
const canvasBox = () => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const under = Math.max(...['summary', 'controls'].map(
        (id) => document.getElementById(id).getBoundingClientRect().bottom)) - r.bottom;
    return [r.x, r.y, r.width, r.height, under].map((v) => v * window.devicePixelRatio);
};

await browserTest(async ({ site, browser, open }) => {
    const { page, loadedAt, messages } = await open({ viewport: { width: 1400, height: 1000 } });
    console.log(`first question ${Date.now() - loadedAt} ms after the page was asked for`);
    // Not even a warning on the console (the canvas's readback warning was one).
    const warnings = messages.filter((m) => m.startsWith('warning'));
    if (warnings.length > 0) {
        fail(`the page warned: ${warnings.join('; ')}`);
    }
    if ((await page.title()) !== 'Untitled') {
        fail(`the title is '${await page.title()}'`);
    }
    // Its own files, and what its service worker keeps for offline use of the same folder.
    const files = [...new Set(site.requests.map((r) => r.path))].sort();
    const folder = readFileSync(join(setting('CLIMATE_WEB_DIR'), 'browser-files.txt'), 'utf8')
        .split('\n').filter(Boolean).flatMap((f) => (f === 'index.html' ? ['/', '/' + f] : ['/' + f]));
    const needed = ['/', '/index.js', '/index.css', '/icon.png', '/climate-map.js',
        '/climate-map.wasm'];
    const outside = files.filter((f) => !folder.includes(f));
    const missing = needed.filter((f) => !files.includes(f));
    if (outside.length > 0 || missing.length > 0) {
        fail(`the page asked for: ${files.join(' ')}; not in the folder: ${outside.join(' ')}; ` +
            `not asked for: ${missing.join(' ')}`);
    }

    // Frame of the canvas and its scale, for a few browser window sizes.
    const cases = [
        { width: 1400, height: 1000, factor: 2 },
        { width: 1000, height: 700, factor: 1 },
        { width: 2000, height: 1500, factor: 3 },
        { width: 1920, height: 1080, factor: 2 },
    ];
    for (const { width, height, factor } of cases) {
        await page.setViewportSize({ width, height });
        await page.waitForTimeout(100);
        const [x, y, w, h, under] = await page.evaluate(canvasBox);
        const box = { x, y, width: w, height: h, ...await page.$eval('#canvas', (canvas) => ({
            rendering: getComputedStyle(canvas).imageRendering,
            background: getComputedStyle(document.body).backgroundColor })) };
        const expected = { x: Math.floor((width - 640 * factor) / 2),
            y: Math.floor((height - 480 * factor - under) / 2), width: 640 * factor,
            height: 480 * factor };
        if (under <= 0 || y + h + under > height) {
            fail(`in ${width}x${height} the line under the canvas reaches ${under} below it`);
        }
        for (const key of Object.keys(expected)) {
            if (box[key] !== expected[key]) {
                fail(`in ${width}x${height} the canvas is at ${JSON.stringify(box)}, ` +
                    `not ${JSON.stringify(expected)}`);
            }
        }
        if (box.rendering !== 'pixelated' || box.background !== 'rgb(0, 0, 0)') {
            fail(`canvas drawn ${box.rendering} on ${box.background}`);
        }
    }
    console.log('canvas scaled by whole factors and centred');

    // On a screen with 1.5 device pixels to a CSS pixel, whole device pixels: 1000x700 CSS
    // pixels are 1500x1050 device pixels, where the canvas fits twice.
    const dense = await openPage(browser, site,
        { viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1.5 });
    await dense.page.goto(site.url);
    await dense.page.waitForFunction(() => document.getElementById('canvas').height === 480);
    const device = await dense.page.evaluate(canvasBox);
    const wanted = [Math.floor((1500 - 1280) / 2), Math.floor((1050 - 960 - device[4]) / 2),
        1280, 960, device[4]];
    if (device.some((v, i) => Math.abs(v - wanted[i]) > 0.01)) {
        fail(`at 1.5 device pixels a pixel the canvas covers ${device}, not ${wanted}`);
    }
    if (dense.problems.length > 0) {
        fail(`at 1.5 device pixels a pixel: ${dense.problems.join('; ')}`);
    }
    await dense.context.close();
    console.log('at 1.5 device pixels a CSS pixel: the canvas on whole device pixels');

    const old = await openPage(browser, site);
    await old.page.addInitScript(() => { delete window.WebAssembly; });
    await old.page.goto(site.url);
    const said = await old.page.waitForFunction(() => {
        const message = document.getElementById('message');
        return !message.hidden && message.textContent;
    }, null, { timeout: 5000 }).then((handle) => handle.jsonValue());
    if (!/WebAssembly/.test(said) || (await pageMessage(old.page)) === null) {
        fail(`without WebAssembly the page says '${said}'`);
    }
    if (old.problems.length > 0) {
        fail(`without WebAssembly: ${old.problems.join('; ')}`);
    }
    console.log(`without WebAssembly: '${said}'`);

    // A canvas that cannot be drawn on stops the program at its start; the page says so.
    const broken = await openPage(browser, site);
    await broken.page.addInitScript(() => {
        HTMLCanvasElement.prototype.getContext = () => null;
    });
    await broken.page.goto(site.url);
    const reported = await broken.page.waitForFunction(() => {
        const message = document.getElementById('message');
        return !message.hidden && message.textContent;
    }, null, { timeout: 5000 }).then((handle) => handle.jsonValue()).catch(() => null);
    if (!/internal error/.test(reported || '') || broken.problems.length !== 1) {
        fail(`without a canvas to draw on the page says '${reported}' (${broken.problems})`);
    }
    console.log(`without a canvas to draw on: '${reported}'`);
});
