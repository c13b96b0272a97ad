// The figures of bench/browser.sh, which starts it:
//   node bench/browser.mjs NATIVE_PASS_RATE BROWSER_BUILD
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, openPage, startServer } from '../tests/web/harness.mjs';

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

// From asking for the page to the first question on the canvas, with the clock pinned just
// before a wall-clock second (the start waits for the next one) or left as it is.
async function firstQuestion(browser, site, time) {
    const { page, context } = await openPage(browser, site, { time });
    const start = Date.now();
    await page.goto(site.url);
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
    const elapsed = Date.now() - start;
    await context.close();
    return elapsed;
}

const site = await startServer(web);
const browser = await launchBrowser();

console.log('| File | Raw | Gzipped |');
console.log('|---|---|---|');
let total = 0;
for (const file of ['index.html', 'climate-map.js', 'climate-map.wasm']) {
    const bytes = readFileSync(join(web, file));
    const zipped = gzipSync(bytes, { level: 9 }).length;
    total += zipped;
    console.log(`| ${file} | ${(bytes.length / 1024).toFixed(1)} KB | ${(zipped / 1024).toFixed(1)} KB |`);
}
console.log(`| all | | ${(total / 1024).toFixed(1)} KB |`);

const pinned = [];
const unpinned = [];
for (let run = 0; run < 5; ++run) {
    pinned.push(await firstQuestion(browser, site, '2026-12-21T12:00:02.900Z'));
    unpinned.push(await firstQuestion(browser, site));
}
console.log(`load to first question, clock 0.1 s before a second: median ${median(pinned)} ms ` +
    `(${pinned.join(', ')})`);
console.log(`load to first question, clock as it is: median ${median(unpinned)} ms ` +
    `(${unpinned.join(', ')})`);

const inBrowser = await browserRates(browser, site);
await browser.close();
await site.close();
const inWindow = await nativeRates();
const b = median(inBrowser);
const n = median(inWindow);
console.log(`passes/s in the browser: median ${b} (${inBrowser.join(', ')})`);
console.log(`passes/s in the window:  median ${n} (${inWindow.join(', ')})`);
console.log(`browser / window: ${(b / n).toFixed(2)}`);
