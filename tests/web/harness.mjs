// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// What the browser tests share: a plain static file server, headless Chromium with a pinned
// clock, the exact pixels of the page's canvas, climate-snapshot's pictures to compare them
// with and the rules for comparing them (pictures.mjs), the land a slow start draws, and the
// page's end. It is all JavaScript: no other process but the browser and climate-snapshot.
//
// Settings come from the environment, which the CTest hook fills in:
//   CLIMATE_WEB_DIR   the browser build's folder (index.html, climate-map.js, climate-map.wasm)
//   CLIMATE_SNAPSHOT  the native climate-snapshot, the oracle
//   CLIMATE_FAILED    where a failed test keeps its pictures and the pages' logs (CTest names
//                     one under the build tree for each test)
//   CHROMIUM          the browser to drive (default: chromium, chromium-browser or
//                     google-chrome, the first found on PATH)
import { execFile } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync }
    from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, dirname, extname, join, resolve, sep } from 'node:path';
import { promisify } from 'node:util';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';
import { centres, drawn, readPng, shownOnScreen } from './pictures.mjs';

const run = promisify(execFile);

export const WIDTH = 640;
export const HEIGHT = 480;

export function setting(name) {
    const value = process.env[name];
    if (!value) {
        throw new Error(`${name} is not set (the CTest hook sets it; see tests/web/CMakeLists.txt)`);
    }
    return value;
}

let work = null;
// The folder for this run's pictures, a fresh one under the system's temporary folder.
export function workFolder() {
    if (!work) {
        work = mkdtempSync(join(tmpdir(), 'climate-web-'));
    }
    return work;
}

// After a failure the pictures and what the pages said go to the test's own folder, so that
// failures of tests run side by side stay apart; the work folder goes in any case.
function keepWork(failure, pages) {
    const folder = workFolder();
    if (failure) {
        const log = pages.map(({ messages, problems }, n) => [`--- page ${n + 1}`, ...messages,
            ...problems.map((p) => `problem: ${p}`)].join('\n')).join('\n');
        writeFileSync(join(folder, 'pages.log'), `${failure}\n${log}\n`);
        const kept = process.env.CLIMATE_FAILED || `${folder}-failed`;
        rmSync(kept, { recursive: true, force: true });
        mkdirSync(dirname(kept), { recursive: true });
        cpSync(folder, kept, { recursive: true });
        console.log(`pictures and logs kept in ${kept}`);
    }
    rmSync(folder, { recursive: true, force: true });
}

// --- The static server ----------------------------------------------------------------------
// Serves one folder to 127.0.0.1 on a free port, the way any static host would: GET and HEAD,
// a content type and a length, and no other header (no cross-origin isolation, no caching
// rules), so the page is tested as it meets the plainest host.

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.css': 'text/css; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
};

// `headers` go with every answer, as a host's own would (a Content-Security-Policy, say).
export async function startServer(folder, { headers = {} } = {}) {
    const root = resolve(folder);
    const requests = [];
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        requests.push({ method: request.method, path });
        let file = resolve(root, '.' + path);
        const inside = file === root || file.startsWith(root + sep);
        if (inside && existsSync(file) && statSync(file).isDirectory()) {
            file = join(file, 'index.html');
        }
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405, { 'Content-Type': 'text/plain' }).end();
        } else if (!inside || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        } else {
            const body = readFileSync(file);
            response.writeHead(200, {
                'Content-Type': contentTypes[extname(file)] || 'application/octet-stream',
                'Content-Length': body.length,
                ...headers,
            });
            response.end(request.method === 'HEAD' ? undefined : body);
        }
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    const origin = `http://127.0.0.1:${server.address().port}`;
    return {
        origin,
        url: origin + '/',
        requests,
        close: () => new Promise((done) => server.close(done)),
    };
}

// --- The browser ----------------------------------------------------------------------------

export function findChromium() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
        for (const folder of (process.env.PATH || '').split(delimiter)) {
            const candidate = join(folder, name);
            if (folder && existsSync(candidate)) {
                return candidate;
            }
        }
    }
    throw new Error('no Chromium on PATH: install chromium or set CHROMIUM');
}

// Headless Chromium. Its sandbox needs an unprivileged user: only root goes without it. The
// background services stay off, since they would try to reach the internet.
export function launchBrowser(extraArgs = []) {
    return chromium.launch({
        executablePath: findChromium(),
        headless: true,
        chromiumSandbox: process.getuid?.() !== 0,
        args: [
            '--disable-gpu',
            '--disable-quic',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
            ...extraArgs,
        ],
    });
}

// Opens the site in a new page with the clock pinned: the page's Date starts at `time` (an
// ISO date-time in UTC), local time is UTC, and from there time flows at the real rate. Every
// console error, uncaught exception, failed request and request outside the site is recorded
// in `problems`; requests outside the site are also refused, so a test never reaches the
// network. `isMobile` and `hasTouch` make the page a phone's or a tablet's.
export async function openPage(browser, site,
    { time, timeZone = 'UTC', viewport, deviceScaleFactor = 1, isMobile, hasTouch } = {}) {
    const context = await browser.newContext({
        timezoneId: timeZone,
        viewport: viewport || { width: 1280, height: 960 },
        deviceScaleFactor,
        isMobile,
        hasTouch,
    });
    const problems = [];
    await context.route('**/*', (route) => {
        const url = route.request().url();
        if (url.startsWith(site.origin + '/')) {
            return route.continue();
        }
        problems.push(`request outside the site: ${url}`);
        return route.abort();
    });
    if (time) {
        // The wall clock starts at the chosen time and flows at the real rate; timers, frames
        // and the steady clock stay the browser's own, as libfaketime leaves the window's
        // steady clock. (Playwright's own clock fakes the frames too, with ids beyond the 32
        // bits a frame's id has, so the program could not take back its last frame request.)
        await context.addInitScript((pinned) => {
            const RealDate = Date;
            const offset = pinned - RealDate.now();
            function PinnedDate(...args) {
                if (!new.target) {
                    return new PinnedDate().toString();
                }
                return args.length > 0 ? new RealDate(...args) : new RealDate(RealDate.now() + offset);
            }
            PinnedDate.prototype = RealDate.prototype;
            PinnedDate.now = () => RealDate.now() + offset;
            PinnedDate.parse = RealDate.parse;
            PinnedDate.UTC = RealDate.UTC;
            globalThis.Date = PinnedDate;
        }, Date.parse(time));
    }
    const page = await context.newPage();
    const messages = [];
    page.on('console', (message) => {
        messages.push(`${message.type()}: ${message.text()}`);
        if (message.type() === 'error') {
            problems.push(`console error: ${message.text()}`);
        }
    });
    page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    page.on('requestfailed', (request) => {
        if (request.url().startsWith(site.origin + '/')) {
            problems.push(`request failed: ${request.url()} ${request.failure()?.errorText}`);
        }
    });
    page.on('response', (response) => {
        if (response.status() >= 400) {
            problems.push(`HTTP ${response.status()}: ${response.url()}`);
        }
    });
    return { context, page, problems, messages };
}

// The canvas as the program drew it, 640x480 RGB: drawn onto a fresh 2D canvas and read back
// there as a PNG, which gives the palette's exact colours whatever the page's own canvas context
// is (and passes the page in a tenth of the bytes of its pixels). Every test reads the canvas
// through this one function.
export async function readCanvas(page, selector = '#canvas') {
    const url = await page.$eval(selector, (canvas) => {
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        copy.getContext('2d').drawImage(canvas, 0, 0);
        return copy.toDataURL('image/png');
    });
    return readPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// --- Pictures -------------------------------------------------------------------------------

export function writePng(path, image) {
    const png = new PNG({ width: image.width, height: image.height, colorType: 2 });
    for (let i = 0, j = 0; j < image.rgb.length; i += 4, j += 3) {
        png.data[i] = image.rgb[j];
        png.data[i + 1] = image.rgb[j + 1];
        png.data[i + 2] = image.rgb[j + 2];
        png.data[i + 3] = 255;
    }
    writeFileSync(path, PNG.sync.write(png, { colorType: 2 }));
    return path;
}

// Where two pictures first differ, or null when they hold the same pixels.
export function firstDifference(a, b) {
    if (a.width !== b.width || a.height !== b.height) {
        return `sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`;
    }
    const at = a.rgb.compare(b.rgb) === 0 ? -1 : a.rgb.findIndex((value, i) => value !== b.rgb[i]);
    if (at < 0) {
        return null;
    }
    const pixel = Math.floor(at / 3);
    const colour = (image) => Array.from(image.rgb.subarray(pixel * 3, pixel * 3 + 3)).join(',');
    return `first difference at ${pixel % a.width},${Math.floor(pixel / a.width)}: ` +
        `${colour(a)} and ${colour(b)}`;
}

// climate-snapshot's picture for the given arguments (without --png), in the work folder.
export async function snapshotPicture(name, args) {
    const path = join(workFolder(), `${name}.png`);
    await run(setting('CLIMATE_SNAPSHOT'), [...args, '--png', path]);
    return path;
}

const snapshots = new Map();
// The same, read: { width, height, rgb, name }; each made once a test (the first asking makes
// it, and any asking meanwhile waits for that).
export function snapshot(name, args) {
    const key = JSON.stringify(args);
    if (!snapshots.has(key)) {
        snapshots.set(key, snapshotPicture(name, args).then((path) =>
            ({ ...readPng(readFileSync(path)), name: `${name}.png` })));
    }
    return snapshots.get(key);
}

// Saves the canvas as a PNG in the work folder, to look at after a failure; resolves with it.
export async function saveCanvas(page, name) {
    const shot = await readCanvas(page);
    writePng(join(workFolder(), `${name}.png`), shot);
    return shot;
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Canvas shots, `every` ms apart, until `problemOf(shot)` gives null; resolves with that shot,
// or rejects after `seconds` with the last shot's problem (the shot kept as NAME.png).
export async function untilCanvas(page, seconds, problemOf, { name = 'window', every = 100 } = {}) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const shot = await readCanvas(page);
        const problem = problemOf(shot);
        if (!problem) {
            return shot;
        }
        if (Date.now() >= deadline) {
            writePng(join(workFolder(), `${name}.png`), shot);
            throw new Error(`${problem} (the canvas: ${name}.png)`);
        }
        await pause(every);
    }
}

// Two shots 300 ms apart the same, and something drawn: resolves with it, or rejects when the
// canvas keeps changing for 5 s.
export async function stillCanvas(page, name = 'still') {
    let shot = await readCanvas(page);
    for (let n = 0; n < 20; ++n) {
        await pause(250);
        const again = await readCanvas(page);
        if (again.rgb.equals(shot.rgb)) {
            const blank = drawn(again);
            if (blank) {
                throw new Error(`the canvas stands, showing ${blank}`);
            }
            return again;
        }
        shot = again;
    }
    writePng(join(workFolder(), `${name}.png`), shot);
    throw new Error('the canvas does not stand still');
}

// --- The land a start draws -----------------------------------------------------------------
// The program takes its seed, the clock's first reading, as soon as the clock has aligned to
// the start of a wall-clock second. A test starts the page's wall clock at a second S of the
// day (openPage's `time`) and lets it run; the clock aligns to S + 1, and with S mod 5 = 2 the
// reading keeps its 1/18.2 s tick for the first 49 ms of that second.
//
// How long the page takes to start is no part of what is tested: a slower start aligns to a
// later second, and a reading taken a little late in it falls in a later tick. So a test makes
// climate-snapshot's map for each reading from the pin's own to five seconds and two ticks
// later, keeps the first one the page's map matches, says which, and holds every later map of
// the page to it. (Holding the page's clock still until the seed is taken was not chosen: the
// program takes it the moment it sees the second change, which the test cannot be told of
// from outside, so a clock let go too early or too late races the same way.) Those 18 pictures
// take climate-snapshot a quarter of a second in all.
const LATE_SECONDS = 5;
const LATE_TICKS = 2;
const TICK_MS = 55;

// The seed's reading for climate-snapshot's --clock-ms, for a start at HH:MM:SS.
export function clockMs(start) {
    const [hours, minutes, seconds] = start.split(':').map(Number);
    const second = hours * 3600 + minutes * 60 + seconds;
    if (second % 5 !== 2) {
        throw new Error(`start time ${start}: the second of the day is not 2 mod 5`);
    }
    return (second + 1) * 1000;
}

// The readings a start at HH:MM:SS may take its seed from, the pin's own first.
export function seedReadings(start) {
    const readings = [];
    for (let second = 0; second <= LATE_SECONDS; ++second) {
        for (let tick = 0; tick <= LATE_TICKS; ++tick) {
            readings.push(clockMs(start) + 1000 * second + TICK_MS * tick);
        }
    }
    return readings;
}

// How far READING lies from the pin's own, in words.
export function readingSaid(start, reading) {
    const late = reading - clockMs(start);
    return late === 0 ? "the pinned clock's seed" :
        `the seed of a start ${late} ms slower than the pin`;
}

// climate-snapshot's pictures for each of those readings, in their order.
export async function seedSnapshots(start, name, args) {
    return Promise.all(seedReadings(start).map((ms) =>
        snapshot(`${name}-${ms}`, ['--clock-ms', String(ms), ...args])));
}

// How long a map may take: SECONDS, and as long again from each shot that has fewer box
// centres left to reveal, up to this many times SECONDS in all (the reveal gives up the
// processor once a cell, so on a busy machine it slows down).
const PATIENCE_CAP = 3;

// Canvas shots until every box centre of the temperature map at SCALE is one of CANDIDATES'
// (seedSnapshots'); resolves with { index, said }: the candidate's place and what matched.
export async function revealedMap(page, seconds, scale, candidates) {
    const now = Date.now();
    let deadline = now + seconds * 1000;
    const cap = now + PATIENCE_CAP * seconds * 1000;
    let fewest = Infinity;
    for (;;) {
        const shot = await readCanvas(page);
        const found = centres(shot, scale, candidates);
        if (found.problem === undefined) {
            return found;
        }
        if (found.differ < fewest) {
            fewest = found.differ;
            deadline = Math.min(Date.now() + seconds * 1000, cap);
        }
        if (Date.now() >= deadline) {
            writePng(join(workFolder(), 'map.png'), shot);
            throw new Error(`the page does not show climate-snapshot's map (the canvas: ` +
                `map.png): ${found.problem}`);
        }
        await pause(100);
    }
}

// --- The program ----------------------------------------------------------------------------

// Opens the program with the clock pinned to HH:MM:SS UTC (or running from now without
// `clock`) and waits for the 640x480 screen of the first question.
// With `listen`, every sound buffer the page creates is kept in window.heardBuffers, with the
// state of its audio context when it was made. `device` holds openPage's options for the screen.
export async function startProgram(browser, site,
    { clock, viewport, path = '', listen, ...device } = {}) {
    const opened = await openPage(browser, site, {
        time: clock ? `2026-12-21T${clock}Z` : undefined,
        viewport,
        ...device,
    });
    if (listen) {
        await opened.page.addInitScript(() => {
            window.heardBuffers = [];
            const create = AudioContext.prototype.createBuffer;
            AudioContext.prototype.createBuffer = function (...args) {
                const buffer = create.apply(this, args);
                buffer.heardState = this.state; // 'running' once the browser lets it sound
                window.heardBuffers.push(buffer);
                return buffer;
            };
        });
    }
    opened.loadedAt = Date.now();
    await opened.page.goto(site.url + path);
    await opened.page.waitForFunction(() => document.getElementById('canvas').height === 480,
        null, { timeout: 15000 });
    return opened;
}

// Keys as Playwright names them ('7', 'Enter', 'Control+g'), pressed one after the other.
export async function press(page, ...keys) {
    for (const key of keys) {
        await page.keyboard.press(key);
        await new Promise((done) => setTimeout(done, 30));
    }
}

// Types each answer and Enter.
export async function answerQuestions(page, ...answers) {
    for (const answer of answers) {
        await press(page, ...String(answer).split(''), 'Enter');
    }
}

// What the page shows instead of the canvas, or null while the canvas is shown.
export async function pageMessage(page) {
    return page.evaluate(() => {
        const message = document.getElementById('message');
        return message.hidden ? null : message.textContent;
    });
}

// --- Full screen and the end -----------------------------------------------------------------

// Alt+Enter: the page fills the screen, and the screen, its size unchanged, shows a 640x480
// picture scaled by the largest whole factor, centred on black, with sharp pixels, which
// `problemOf` accepts (it gives null); resolves with what was seen.
export async function fullScreen(page, problemOf) {
    const before = readPng(await page.screenshot());
    await press(page, 'Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'screen', null,
        { timeout: 10000 }).catch(() => fail('Alt+Enter did not fill the screen'));
    const deadline = Date.now() + 10000;
    for (;;) {
        const screen = readPng(await page.screenshot());
        const resized = screen.width !== before.width || screen.height !== before.height;
        const shown = resized ? { problem: `the screen changed from ${before.width}x` +
            `${before.height} to ${screen.width}x${screen.height}` } : shownOnScreen(screen);
        const problem = shown.problem || problemOf(shown.image);
        if (!problem) {
            return `${shown.where}, centred on black, the screen ${screen.width}x` +
                `${screen.height} as before`;
        }
        if (Date.now() >= deadline) {
            writePng(join(workFolder(), 'screen.png'), screen);
            fail(`the full screen (screen.png) does not show the picture: ` +
                `${shown.where ? `${shown.where}: ` : ''}${problem}`);
        }
        await pause(100);
    }
}

// Alt+Enter again: the page leaves full screen, the canvas is 640x480 again and shows a
// picture that `problemOf` accepts.
export async function leaveFullScreen(page, problemOf) {
    await press(page, 'Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null, null,
        { timeout: 10000 }).catch(() => fail('a second Alt+Enter did not leave full screen'));
    await page.waitForFunction(() => {
        const canvas = document.getElementById('canvas');
        return canvas.width === 640 && canvas.height === 480;
    }, null, { timeout: 10000 }).catch(() => fail('after full screen the canvas is not 640x480'));
    await untilCanvas(page, 10, problemOf, { name: 'after-full-screen' }).catch((error) =>
        fail(`the picture is not shown again after full screen: ${error.message}`));
}

// Ctrl+Break as browsers report it: with Ctrl held, the Pause key arrives as Cancel, key code 3
// (Playwright has no name for it).
export async function pressCancel(page) {
    const session = await page.context().newCDPSession(page);
    const control = { key: 'Control', code: 'ControlLeft', windowsVirtualKeyCode: 17 };
    const cancel = { key: 'Cancel', code: 'Pause', windowsVirtualKeyCode: 3, modifiers: 2 };
    await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...control, modifiers: 2 });
    await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...cancel });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...cancel });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...control });
    await session.detach();
}

// The page's end, within `seconds`: it says that the program has ended and offers to start it
// again, and hides the canvas; a page error would show in `opened.problems`, also one of the
// program's last frames or timers, which have all had their turn before the test goes on.
// Starting again (a reload) starts the program. Resolves with when the end was seen (Date.now).
export async function pageEnded(opened, seconds) {
    const { page } = opened;
    const said = await page.waitForFunction(() => {
        const message = document.getElementById('message');
        return !message.hidden && message.textContent;
    }, null, { timeout: seconds * 1000, polling: 20 }).then((handle) => handle.jsonValue())
        .catch(() => null);
    const at = Date.now();
    if (!said || !/has ended/.test(said) || !/Start again/.test(said)) {
        fail(`the page says '${said ?? (await pageMessage(page))}', not that the program has ended`);
    }
    if (!(await page.$eval('#canvas', (canvas) => canvas.offsetParent === null))) {
        fail('the canvas is still shown after the end');
    }
    // Ten frames and the timers due by then.
    await page.evaluate(() => new Promise((done) => {
        let frames = 10;
        const frame = () => (--frames > 0 ? requestAnimationFrame(frame) : setTimeout(done, 0));
        requestAnimationFrame(frame);
    }));
    if (opened.problems.length > 0) {
        fail(`after the end the page reported: ${opened.problems.join('; ')}`);
    }
    await page.getByRole('link', { name: 'Start again' }).click();
    await page.waitForFunction(() => document.getElementById('canvas').height === 480 &&
        document.getElementById('message').hidden, null, { timeout: 10000 })
        .catch(() => fail('"Start again" did not start the program'));
    return at;
}

// Ctrl+Cancel (a browser's Ctrl+Break) while the program runs: the page's end within 10 s,
// with no page error; resolves with how long the end took to show, in ms.
export async function endByCancel(opened) {
    const said = await pageMessage(opened.page);
    if (said !== null) {
        fail(`before Ctrl+Cancel the program had ended: the page says '${said}'`);
    }
    const sent = Date.now();
    await pressCancel(opened.page);
    return (await pageEnded(opened, 10)) - sent;
}

// `work` for each of `items`, two at a time (a browser test has two processors); resolves with
// the results in the items' order.
export async function twoAtATime(items, work) {
    const results = [];
    let next = 0;
    const worker = async () => {
        while (next < items.length) {
            const n = next++;
            results[n] = await work(items[n], n);
        }
    };
    await Promise.all([worker(), worker()]);
    return results;
}

export function fail(message) {
    throw new Error(message);
}

// Runs one test script: a static server for the site, one headless Chromium, then `body`.
// Prints PASS, or FAIL with the reason and exits 1. Problems the page reported (console
// errors, failed requests, requests outside the site) fail the test too.
export async function browserTest(body) {
    const site = await startServer(setting('CLIMATE_WEB_DIR'));
    const browser = await launchBrowser();
    const pages = [];
    const open = async (options) => {
        const opened = await startProgram(browser, site, options);
        pages.push(opened);
        return opened;
    };
    let failure = null;
    try {
        await body({ site, browser, open });
        for (const { problems } of pages) {
            if (problems.length > 0) {
                failure = `the page reported: ${problems.join('; ')}`;
            }
        }
    } catch (error) {
        failure = error.stack || String(error);
    }
    await browser.close();
    await site.close();
    if (failure) {
        console.log(`FAIL: ${failure}`);
    }
    keepWork(failure, pages);
    if (failure) {
        process.exit(1);
    }
    console.log('PASS');
}

