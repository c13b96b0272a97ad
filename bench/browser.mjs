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

// From asking for the page to the program's start (its runtime is up and main runs), and to
// the first question on the canvas. In between the program waits for the next wall-clock
// second, as on the desktop: 0 to 1 s.
async function firstQuestion(browser, site) {
    const { page, context } = await openPage(browser, site);
    const start = Date.now();
    await page.goto(site.url);
    await page.waitForFunction(() => typeof Module === 'object' && Module.calledRun, null,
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
await site.close();
const inWindow = await nativeRates();
const b = median(inBrowser);
const n = median(inWindow);
console.log(`passes/s in the browser: median ${b} (${inBrowser.join(', ')})`);
console.log(`passes/s in the window:  median ${n} (${inWindow.join(', ')})`);
console.log(`browser / window: ${(b / n).toFixed(2)}`);
