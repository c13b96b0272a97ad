// What the browser tests share: a plain static file server, headless Chromium with a pinned
// clock, the exact pixels of the page's canvas, climate-snapshot's pictures to compare them
// with, and the picture checks of the window tests (tests/e2e/picture.py).
//
// Settings come from the environment, which the CTest hook fills in:
//   CLIMATE_WEB_DIR   the browser build's folder (index.html, climate-map.js, climate-map.wasm)
//   CLIMATE_SNAPSHOT  the native climate-snapshot, the oracle
//   CLIMATE_WORK      where a test leaves its pictures (default: a fresh temporary folder)
//   CHROMIUM          the browser to drive (default: chromium, chromium-browser or
//                     google-chrome, the first found on PATH)
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, dirname, extname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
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
// The folder for this run's pictures: CLIMATE_WORK, or a fresh one under the system's temporary
// folder.
export function workFolder() {
    if (!work) {
        work = process.env.CLIMATE_WORK || mkdtempSync(join(tmpdir(), 'climate-web-'));
        mkdirSync(work, { recursive: true });
    }
    return work;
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
};

export async function startServer(folder) {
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
// network.
export async function openPage(browser, site, { time, timeZone = 'UTC', viewport } = {}) {
    const context = await browser.newContext({
        timezoneId: timeZone,
        viewport: viewport || { width: 1280, height: 960 },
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
        await context.clock.install({ time: new Date(time) });
        await context.clock.resume();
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

export function readPng(path) {
    const png = PNG.sync.read(readFileSync(path));
    const rgb = Buffer.alloc(png.width * png.height * 3);
    for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) {
        rgb[j] = png.data[i];
        rgb[j + 1] = png.data[i + 1];
        rgb[j + 2] = png.data[i + 2];
    }
    return { width: png.width, height: png.height, rgb };
}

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

// Runs tests/e2e/picture.py, the window tests' picture checks, on picture files. Resolves
// with its standard output when the statements hold, rejects with its reason when not.
export async function picture(...args) {
    const script = join(here, '..', 'e2e', 'picture.py');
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

// Polls `check` (an async function giving a truthy value when done) every `interval` ms until
// it holds or `seconds` pass; resolves with its last value, which is falsy on a timeout.
export async function waitFor(check, seconds, interval = 50) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const value = await check();
        if (value || Date.now() >= deadline) {
            return value;
        }
        await new Promise((done) => setTimeout(done, interval));
    }
}

// A path relative to the repository, for messages.
export function shown(path) {
    return relative(join(here, '..', '..'), path);
}
