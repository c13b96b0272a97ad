// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The figures of bench/browser.sh, which starts it:
//   node bench/browser.mjs NATIVE_PASS_RATE BROWSER_BUILD
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { findChromium, launchBrowser, openPage, startServer } from '../tests/web/harness.mjs';

const [nativePassRate, web] = process.argv.slice(2);
const seconds = 12;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The reports of the passes per second after the first, over `seconds`.
function nativeRates() {
    return new Promise((done, failed) => {
        const rates = [];
        const program = spawn(nativePassRate, [], { stdio: ['ignore', 'pipe', 'inherit'] });
        program.stdout.on('data', (data) => {
            for (const match of String(data).matchAll(/passes\/s (\d+)/g)) {
                rates.push(Number(match[1]));
            }
        });
        program.on('error', failed);
        setTimeout(() => {
            program.kill();
            done(rates.slice(1));
        }, seconds * 1000);
    });
}

async function browserRates(browser, site) {
    const { page, context } = await openPage(browser, site);
    const rates = [];
    page.on('console', (message) => {
        const match = /passes\/s (\d+)/.exec(message.text());
        if (match) {
            rates.push(Number(match[1]));
        }
    });
    await page.goto(site.url + 'pass-rate/');
    await page.waitForTimeout(seconds * 1000);
    await context.close();
    return rates.slice(1);
}

// From asking for the page to the program's start (its runtime is up and main runs), and to
// the first question on the canvas. In between the program waits for the next wall-clock
// second, as on the desktop: 0 to 1 s.
async function firstQuestion(browser, site) {
    const { page, context } = await openPage(browser, site);
    const start = Date.now();
    await page.goto(site.url);
    await page.waitForFunction(
        () => typeof globalThis.Module === 'object' && globalThis.Module.calledRun, null,
        { polling: 'raf', timeout: 10000 });
    const running = Date.now() - start;
    await page.waitForFunction(() => {
        const canvas = document.getElementById('canvas');
        if (canvas.height !== 480) {
            return false;
        }
        const copy = document.createElement('canvas');
        copy.width = 640;
        copy.height = 16;
        const context = copy.getContext('2d');
        context.drawImage(canvas, 0, 0);
        return context.getImageData(0, 0, 640, 16).data.some((v, i) => i % 4 !== 3 && v !== 0);
    }, null, { polling: 'raf', timeout: 10000 });
    const question = Date.now() - start;
    await context.close();
    return { running, question };
}

// --- A really hidden tab -----------------------------------------------------------------
// Playwright keeps its pages visible and turns the browser's throttling of background pages
// off, so this drives Chromium itself over its DevTools protocol (on a pipe): the running map
// in one tab, then another tab in front of it, which hides it as a user's would.

function devTools() {
    const profile = mkdtempSync(join(tmpdir(), 'climate-bench-'));
    const chrome = spawn(findChromium(), [
        '--headless', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`, '--remote-debugging-pipe',
        ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), 'about:blank',
    ], { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
    const waiting = new Map();
    let next = 0;
    let pending = '';
    chrome.stdio[4].on('data', (data) => {
        pending += data;
        for (let end; (end = pending.indexOf('\0')) >= 0; pending = pending.slice(end + 1)) {
            const reply = JSON.parse(pending.slice(0, end));
            waiting.get(reply.id)?.(reply);
            waiting.delete(reply.id);
        }
    });
    const send = (method, params = {}, sessionId) => new Promise((done, failed) => {
        const id = ++next;
        waiting.set(id, (reply) => (reply.error
            ? failed(new Error(`${method}: ${reply.error.message}`)) : done(reply.result)));
        chrome.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    });
    const ended = new Promise((done) => chrome.on('exit', done));
    // Asked to close, Chromium ends its helper processes before it exits; killed, they may
    // still write into the profile while it is removed, hence the retries as well.
    const close = async () => {
        const timer = setTimeout(() => chrome.kill(), 5000);
        send('Browser.close').catch(() => chrome.kill());
        await ended;
        clearTimeout(timer);
        rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    };
    return { send, close };
}

// Processor seconds of each renderer process so far.
async function rendererTimes(send) {
    const { processInfo } = await send('SystemInfo.getProcessInfo');
    return new Map(processInfo.filter((p) => p.type === 'renderer').map((p) => [p.id, p.cpuTime]));
}

// The share of a core the map's renderer used over `seconds`, visible and then hidden.
async function hiddenTab(url, seconds) {
    const { send, close } = devTools();
    try {
        const { targetId } = await send('Target.createTarget', { url });
        const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
        const state = async () => (await send('Runtime.evaluate',
            { expression: 'document.visibilityState' }, sessionId)).result.value;
        await new Promise((done) => setTimeout(done, 3000)); // loaded, and the map running
        const share = async () => {
            const before = await rendererTimes(send);
            const start = Date.now();
            await new Promise((done) => setTimeout(done, seconds * 1000));
            const after = await rendererTimes(send);
            const elapsed = (Date.now() - start) / 1000;
            // The map's renderer is the busiest one.
            return Math.max(...[...after].map(([id, t]) => (t - (before.get(id) || 0)) / elapsed));
        };
        const visible = { state: await state(), share: await share() };
        await send('Target.createTarget', { url: 'about:blank' });
        await new Promise((done) => setTimeout(done, 1000));
        const hidden = { state: await state(), share: await share() };
        return { visible, hidden };
    } finally {
        await close();
    }
}

const site = await startServer(web);
const browser = await launchBrowser();

console.log('| File | Raw | Gzipped |');
console.log('|---|---|---|');
let total = 0;
const browserFiles = readFileSync(join(web, 'browser-files.txt'), 'utf8').split('\n')
    .filter(Boolean);
for (const file of browserFiles) {
    const bytes = readFileSync(join(web, file));
    const zipped = gzipSync(bytes, { level: 9 }).length;
    total += zipped;
    console.log(`| ${file} | ${(bytes.length / 1024).toFixed(1)} KB | ${(zipped / 1024).toFixed(1)} KB |`);
}
console.log(`| all ${browserFiles.length} | | ${(total / 1024).toFixed(1)} KB |`);

const starts = [];
for (let run = 0; run < 7; ++run) {
    starts.push(await firstQuestion(browser, site));
}
console.log(`load to the program's start: median ${median(starts.map((s) => s.running))} ms ` +
    `(${starts.map((s) => s.running).join(', ')})`);
console.log(`load to the first question: median ${median(starts.map((s) => s.question))} ms ` +
    `(${starts.map((s) => s.question).join(', ')})`);

const inBrowser = await browserRates(browser, site);
await browser.close();
const tab = await hiddenTab(site.url + 'pass-rate/', 20);
await site.close();
for (const [name, { state, share }] of Object.entries(tab)) {
    console.log(`renderer of a running map, tab ${name} (${state}): ` +
        `${(share * 100).toFixed(1)}% of a core`);
}
const inWindow = await nativeRates();
const b = median(inBrowser);
const n = median(inWindow);
console.log(`passes/s in the browser: median ${b} (${inBrowser.join(', ')})`);
console.log(`passes/s in the window:  median ${n} (${inWindow.join(', ')})`);
console.log(`browser / window: ${(b / n).toFixed(2)}`);
