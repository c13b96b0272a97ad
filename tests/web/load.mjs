// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page loads from a plain static server with nothing but the files of the browser folder
// (browser-files.txt), titled "Untitled", without a console error or warning; the canvas, with
// the line of the keys under it, is centred on black at the largest scale that fits, a whole
// factor on whole device pixels where one fits, at every common device pixel ratio and window
// size and with another machine's fonts; a browser without WebAssembly gets a plain message,
// and one whose canvas cannot be drawn on a message that the program stopped.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserTest, fail, openPage, pageMessage, setting, twoAtATime } from './harness.mjs';

// What the page shows, in device pixels: the canvas's box, how far the line under it reaches
// below it, and the boxes of the line's parts.
const layout = () => {
    const ratio = window.devicePixelRatio;
    const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return { x: r.x * ratio, y: r.y * ratio, right: r.right * ratio, bottom: r.bottom * ratio };
    };
    const canvas = box('canvas');
    const parts = { summary: box('summary'), controls: box('controls') };
    return {
        ratio, window: { width: innerWidth * ratio, height: innerHeight * ratio },
        canvas: { ...canvas, width: canvas.right - canvas.x, height: canvas.bottom - canvas.y },
        under: Math.max(parts.summary.bottom, parts.controls.bottom) - canvas.bottom, parts,
        rendering: getComputedStyle(document.getElementById('canvas')).imageRendering,
        background: getComputedStyle(document.body).backgroundColor,
    };
};

// The canvas at the largest scale whose block (the canvas and the line under it) fits, in
// whole device pixels by a whole factor where one fits, centred, with the line inside the
// window and under the canvas.
function checkFit(name, s) {
    const { canvas, window: view, under, ratio } = s;
    const problems = [];
    // Chromium keeps boxes in 64ths of a CSS pixel and paints them on whole device pixels.
    const whole = (v) => Math.abs(v - Math.round(v)) < 0.05;
    const k = canvas.width / 640;
    if (Math.abs(canvas.height - 480 * k) > 1) {
        problems.push('the canvas is not 4:3');
    }
    if (!whole(canvas.x) || !whole(canvas.y) || !whole(canvas.width)) {
        problems.push('not on whole device pixels');
    }
    if (view.width >= 640 * ratio && view.height - under >= 480 * ratio) {
        // Where the screen fits at its own size, a whole factor in device pixels, the largest;
        // a wider canvas has a line no taller, so one more factor that fits with this line fits.
        if (!whole(k)) {
            problems.push('not a whole factor');
        }
        if ((Math.round(k) + 1) * 640 <= view.width &&
            (Math.round(k) + 1) * 480 + under <= view.height) {
            problems.push('a larger factor fits');
        }
    } else if (Math.min(view.width, (view.height - under - ratio) * 4 / 3) - canvas.width >
        2 * ratio) {
        // Here the line's type follows the canvas's width, so its height may differ by a pixel.
        problems.push('a larger scale fits');
    }
    // Within a device pixel, and half of one for a window of half device pixels.
    if (Math.abs(canvas.x - (view.width - canvas.width) / 2) > 1.5 ||
        Math.abs(canvas.y - (view.height - canvas.height - under) / 2) > 1.5) {
        problems.push('the canvas and the line under it are not centred');
    }
    if (under <= 0 || under > 100 * ratio) {
        problems.push('no line of keys under the canvas');
    }
    for (const [part, b] of Object.entries(s.parts)) {
        if (b.x < -0.05 || b.right > view.width + 0.05 || b.bottom > view.height + 0.05 ||
            b.y < canvas.bottom - 0.05) {
            problems.push(`the ${part} is not under the canvas inside the window`);
        }
    }
    const rendering = k >= 0.999 ? 'pixelated' : 'auto';
    if (s.rendering !== rendering || s.background !== 'rgb(0, 0, 0)') {
        problems.push(`the canvas drawn ${s.rendering} on ${s.background}`);
    }
    return problems.length ? [`${name}: ${problems.join(', ')}: ${JSON.stringify(s)}`] : [];
}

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
    const needed = ['/', '/index.js', '/fit.js', '/keypad.js', '/land.js', '/messages.js',
        '/index.css', '/icon.png', '/climate-map.js', '/climate-map.wasm'];
    const outside = files.filter((f) => !folder.includes(f));
    const missing = needed.filter((f) => !files.includes(f));
    if (outside.length > 0 || missing.length > 0) {
        fail(`the page asked for: ${files.join(' ')}; not in the folder: ${outside.join(' ')}; ` +
            `not asked for: ${missing.join(' ')}`);
    }

    // Every common device pixel ratio in windows from small to large, landscape and upright.
    const ratios = [1, 1.25, 1.5, 1.75, 2, 2.5, 3];
    const sizes = [[1000, 700], [1400, 1000], [1920, 1080], [1366, 768], [1280, 800], [800, 600],
        [700, 560], [2000, 1500], [1024, 1366], [500, 400], [390, 600]];
    const unfit = [];
    // A page for each ratio, two side by side: each waits for its own layout.
    await twoAtATime(ratios, async (ratio) => {
        const { context, page: dense } = ratio === 1 ? { page } : await openPage(browser, site,
            { viewport: { width: 1000, height: 700 }, deviceScaleFactor: ratio });
        if (ratio !== 1) {
            await dense.goto(site.url);
            await dense.waitForFunction(() => document.getElementById('canvas').height === 480);
        }
        // Another machine's fonts are wider or narrower: the page must not depend on these.
        for (const spacing of [0, 0.2, 0.3]) {
            await dense.evaluate((px) => {
                const style = document.getElementById('spacing') ||
                    document.head.appendChild(Object.assign(document.createElement('style'),
                        { id: 'spacing' }));
                style.textContent = `#screen button, #pace-text { letter-spacing: ${px}px; }`;
            }, spacing);
            for (const [width, height] of sizes) {
                await dense.setViewportSize({ width, height });
                await dense.waitForFunction(([w, h]) => innerWidth === w && innerHeight === h,
                    [width, height]);
                await dense.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
                unfit.push(...checkFit(`${width}x${height} at ${ratio}, letters ${spacing} px ` +
                    'apart', await dense.evaluate(layout)));
            }
        }
        await context?.close();
    });
    if (unfit.length > 0) {
        fail(`the canvas does not fit:\n${unfit.join('\n')}`);
    }
    // Spot checks of the scale itself.
    await twoAtATime([[1400, 1000, 1, 2], [1000, 700, 1, 1], [2000, 1500, 1, 3],
        [1000, 700, 1.5, 2]], async ([width, height, ratio, factor]) => {
        const { context, page: spot } = await openPage(browser, site,
            { viewport: { width, height }, deviceScaleFactor: ratio });
        await spot.goto(site.url);
        await spot.waitForFunction(() => document.getElementById('canvas').height === 480);
        const s = await spot.evaluate(layout);
        if (Math.round(s.canvas.width) !== 640 * factor) {
            fail(`in ${width}x${height} at ${ratio} the canvas is ${s.canvas.width} device ` +
                `pixels wide, not ${640 * factor}`);
        }
        await context.close();
    });
    console.log(`the canvas centred at the largest scale that fits, in ${sizes.length} windows ` +
        `at device pixel ratios ${ratios.join(', ')}`);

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
