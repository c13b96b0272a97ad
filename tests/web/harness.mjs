// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// What the browser tests share: a plain static file server, headless Chromium with a pinned
// clock, the exact pixels of the page's canvas, climate-snapshot's pictures to compare them
// with, the picture checks of every front end (tests/scenarios/picture.py), and the driver
// through which the browser runs the scenarios of tests/scenarios/scenarios.txt.
//
// Settings come from the environment, which the CTest hook fills in:
//   CLIMATE_WEB_DIR   the browser build's folder (index.html, climate-map.js, climate-map.wasm)
//   CLIMATE_SNAPSHOT  the native climate-snapshot, the oracle
//   CLIMATE_FAILED    where a failed test keeps its pictures and the pages' logs (CTest names
//                     one under the build tree for each test)
//   CHROMIUM          the browser to drive (default: chromium, chromium-browser or
//                     google-chrome, the first found on PATH)
import { execFile, execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync }
    from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, dirname, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import { promisify } from 'node:util';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';

const here = dirname(fileURLToPath(import.meta.url));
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
// there, which gives the palette's exact colours whatever the page's own canvas context is.
export async function readCanvas(page, selector = '#canvas') {
    const { width, height, data } = await page.$eval(selector, (canvas) => {
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext('2d');
        context.drawImage(canvas, 0, 0);
        const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
        let text = '';
        for (let i = 0; i < pixels.length; i += 4) {
            text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
        }
        return { width: copy.width, height: copy.height, data: btoa(text) };
    });
    return { width, height, rgb: Buffer.from(data, 'base64') };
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

const scenarios = join(here, '..', 'scenarios');

// Runs tests/scenarios/picture.py, the picture checks of every front end, on picture files.
// Resolves with its standard output when the statements hold, rejects with its reason when not.
export async function picture(...args) {
    const script = join(scenarios, 'picture.py');
    try {
        const { stdout } = await run('python3', [script, ...args]);
        return stdout.trim();
    } catch (error) {
        const reason = (error.stderr || '').trim() || error.message;
        throw Object.assign(new Error(`picture.py ${args.join(' ')}: ${reason}`), {
            stdout: (error.stdout || '').trim(),
        });
    }
}

// Saves the canvas as a PNG in the work folder, for picture() and for looking at after a
// failure; resolves with its path.
export async function saveCanvas(page, name) {
    return writePng(join(workFolder(), `${name}.png`), await readCanvas(page));
}

// --- The program ----------------------------------------------------------------------------
// The rules of the pinned clock are the scenario engine's (tests/scenarios/engine.py), as for
// every front end; here the page's own clock is pinned (openPage's `time`).

// Debian's python3 starts in a fraction of the time a version manager's shim takes.
const python = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
const engineRule = (...args) => execFileSync(python, [join(scenarios, 'engine.py'), ...args],
    { encoding: 'utf8' }).trim().split('\n').map(Number);

// The seed's reading for climate-snapshot's --clock-ms, for a start at HH:MM:SS.
export function clockMs(start) {
    return engineRule('clock-ms', start)[0];
}

// The readings a start at HH:MM:SS may take its seed from, the pin's own first: a slow start
// draws the land of a later one (tests/scenarios/engine.py).
export function seedReadings(start) {
    return engineRule('seed-readings', start);
}

// climate-snapshot's pictures for each of those readings, NAME-MS.png, in their order.
export async function seedSnapshots(start, name, args) {
    const files = [];
    for (const ms of seedReadings(start)) {
        files.push(await snapshotPicture(`${name}-${ms}`, ['--clock-ms', ms, ...args]));
    }
    return files;
}

// awaitMap: canvas shots until one shows the map of one of CANDIDATES as `picture KIND`
// compares them; resolves with what was found and the index of the candidate that matched,
// or rejects when the engine's map rule gives up.
export async function awaitMap(page, seconds, kind, scale, candidates) {
    const said = [];
    await runSteps({ page, problems: [], messages: [] },
        [['await', kind, scale, seconds, ...candidates].join(' ')], { said });
    const index = candidates.indexOf(said.pop());
    return { compared: said.join('; '), index };
}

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

// Saves the canvas as window.png and checks it with picture.py until it holds. Resolves with
// what picture.py printed, or rejects with its last reason after `seconds`.
export async function awaitPicture(page, seconds, ...args) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const shot = await saveCanvas(page, 'window');
        try {
            return await picture(...args.map((a) => (a === '@' ? shot : a)));
        } catch (error) {
            if (Date.now() >= deadline) {
                throw error;
            }
        }
        await new Promise((done) => setTimeout(done, 200));
    }
}

// What the page shows instead of the canvas, or null while the canvas is shown.
export async function pageMessage(page) {
    return page.evaluate(() => {
        const message = document.getElementById('message');
        return message.hidden ? null : message.textContent;
    });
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

// --- The scenarios --------------------------------------------------------------------------
// runScenario runs a scenario of tests/scenarios/scenarios.txt with the browser as its front
// end: tests/scenarios/engine.py reads the table, runs its steps and compares the pictures; it
// asks this driver only what a browser knows: how to open the page, send it keys and read its
// canvas (tests/scenarios/README.md lists what a driver answers).

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The table's key names (xdotool's) as Playwright names them. A browser reports Ctrl+Break as
// Ctrl with a key of its own, Cancel, which Playwright has no name for.
const keyNames = { Return: 'Enter', BackSpace: 'Backspace', Scroll_Lock: 'ScrollLock',
    Num_Lock: 'NumLock', Break: 'Pause', ctrl: 'Control', alt: 'Alt', shift: 'Shift' };
function playwrightKey(key) {
    return key.length === 1 ? key : key.split('+').map((part) => keyNames[part] || part).join('+');
}

// Ctrl+Break as browsers report it: with Ctrl held, the Pause key arrives as Cancel, key code 3.
async function pressCancel(page) {
    const session = await page.context().newCDPSession(page);
    const control = { key: 'Control', code: 'ControlLeft', windowsVirtualKeyCode: 17 };
    const cancel = { key: 'Cancel', code: 'Pause', windowsVirtualKeyCode: 3, modifiers: 2 };
    await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...control, modifiers: 2 });
    await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...cancel });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...cancel });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...control });
    await session.detach();
}

async function greyPixels(page) {
    const { rgb } = await readCanvas(page);
    let count = 0;
    for (let i = 0; i < rgb.length; i += 3) {
        count += rgb[i] === 170 && rgb[i + 1] === 170 && rgb[i + 2] === 170;
    }
    return count;
}

// Where the demo says the box's buttons are, in canvas pixels, turned into page coordinates.
async function buttonAt(opened, button) {
    const line = opened.messages.find((m) => m.startsWith(`log: ${button} `));
    const [x, y] = line.split(' ').slice(2).map(Number);
    const box = await opened.page.$eval('#canvas', (c) => {
        const r = c.getBoundingClientRect();
        return { x: r.x, y: r.y, scale: r.width / c.width };
    });
    return { x: box.x + (x + 0.5) * box.scale, y: box.y + (y + 0.5) * box.scale };
}

// The page's end: it says that the program has ended and offers to start it again, and hides
// the canvas; starting again (a reload) starts the program. Resolves with when the end was
// seen, in seconds.
async function pageEnded(page, seconds) {
    const said = await page.waitForFunction(() => {
        const message = document.getElementById('message');
        return !message.hidden && message.textContent;
    }, null, { timeout: seconds * 1000 }).then((handle) => handle.jsonValue()).catch(() => null);
    const at = Date.now() / 1000;
    if (!said || !/has ended/.test(said) || !/Start again/.test(said)) {
        return { problem: `the page says '${said}'` };
    }
    if (!(await page.$eval('#canvas', (canvas) => canvas.offsetParent === null))) {
        return { problem: 'the canvas is still shown after the end' };
    }
    await page.getByRole('link', { name: 'Start again' }).click();
    await page.waitForFunction(() => document.getElementById('canvas').height === 480 &&
        document.getElementById('message').hidden, null, { timeout: 10000 });
    await page.context().close();
    return { at };
}

// The driver's answers, one command at a time; `state.opened` is the page of the running
// program.
function browserDriver(open, state) {
    const page = () => state.opened.page;
    return {
        // A frame shows the page as the frame's turn of the logic left it: whole sweeps.
        hello: async () => 'browser full-screen=whole click whole-sweeps',
        say: async (...text) => {
            if (state.said) {
                state.said.push(text.join(' '));
            } else {
                console.log(text.join(' '));
            }
        },
        start: async (clock, program) => {
            state.opened = await open({ clock: clock === '-' ? undefined : clock,
                path: program === 'demo' ? 'error-demo/' : '' });
        },
        keys: async (...keys) => {
            for (const key of keys) {
                await (key === 'ctrl+Cancel' ? pressCancel(page()) : page().keyboard.press(playwrightKey(key)));
                await pause(30);
            }
        },
        shot: async (file) => { writePng(file, await readCanvas(page())); },
        screen: async (file) => { await page().screenshot({ path: file }); },
        title: async () => page().title(),
        size: async () => page().$eval('#canvas', (c) => `${c.width}x${c.height}`),
        full_screen: async () => ((await page().evaluate(
            () => document.fullscreenElement?.id === 'screen')) ? 'yes' : 'no'),
        focus: async () => {},
        running: async () => {
            const said = await pageMessage(page());
            return said === null ? 'yes' : `no the page says '${said}'`;
        },
        ended: async (seconds) => {
            const { problem, at } = await pageEnded(page(), Number(seconds));
            if (problem) {
                throw new Error(problem);
            }
            return `page ${at}`;
        },
        clean: async () => {
            if (state.opened.problems.length > 0) {
                throw new Error(`the page reported: ${state.opened.problems.join('; ')}`);
            }
        },
        end: async () => { await state.opened.context.close(); },
        box: async () => {
            const grey = await greyPixels(page());
            return grey === 0 ? 'none' : grey > 5000 ? 'shown' : `partly (${grey} grey pixels)`;
        },
        answer: async (key) => {
            if (key.startsWith('click-')) {
                const { x, y } = await buttonAt(state.opened, key.slice('click-'.length));
                await page().mouse.click(x, y);
            } else {
                await page().keyboard.press(playwrightKey(key));
            }
        },
    };
}

// Serves the engine (engine.py with ARGS) until it is done; rejects with its failure.
async function serveEngine(driver, args) {
    const engine = spawn(python, [join(scenarios, 'engine.py'), ...args],
        { stdio: ['pipe', 'pipe', 'inherit'] });
    const exited = new Promise((done) => engine.on('exit', (code) => done(code)));
    const lines = createInterface({ input: engine.stdout });
    let failure = null;
    let finished = false;
    for await (const line of lines) {
        const [command, ...words] = line.split('\t');
        if (command === 'done') {
            finished = true;
            break;
        }
        if (command === 'fail') {
            failure = words.join(' ');
            break;
        }
        let answer;
        try {
            const said = await driver[command](...words);
            answer = said === undefined ? 'ok' : `ok ${said}`;
        } catch (error) {
            answer = `no ${String(error.message || error).split('\n')[0]}`;
        }
        engine.stdin.write(`${answer}\n`);
    }
    engine.stdin.end();
    const code = await exited;
    if (failure) {
        throw new Error(failure);
    }
    if (!finished) {
        throw new Error(`the scenario engine ended before it was done (status ${code})`);
    }
    return code;
}

// runScenario(open, NAME, CASES): the scenario NAME (only the cases whose row begins with one
// of CASES, when given), each run opening its page with `open` (browserTest's).
export async function runScenario(open, name, cases = []) {
    await serveEngine(browserDriver(open, {}), ['run', 'browser', workFolder(), name, ...cases]);
}

// runSteps(opened, STEPS, { clock, typed, said }): the engine's STEPS on a page opened already.
// With `said`, what the engine says goes there instead of the output.
export async function runSteps(opened, steps, { clock, typed, said } = {}) {
    const state = { opened, said };
    const options = [...(clock ? ['--clock', clock] : []), ...(typed ? ['--typed', typed] : [])];
    return serveEngine(browserDriver(null, state), ['steps', 'browser', workFolder(), ...options,
        ...steps]);
}
