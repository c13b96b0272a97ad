// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The Yes/No box of a run-time error, in the window tests' error demo built for the page:
// drawn over the picture on the canvas, answered by Y/N, Enter/Esc or the mouse. Yes goes on,
// No ends the program the way Ctrl+Break does.
import { browserTest, fail, pageMessage, press, readCanvas } from './harness.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

async function greyPixels(page) {
    const { rgb } = await readCanvas(page);
    let count = 0;
    for (let i = 0; i < rgb.length; i += 3) {
        count += rgb[i] === 170 && rgb[i + 1] === 170 && rgb[i + 2] === 170;
    }
    return count;
}

async function until(what, check, seconds = 10) {
    const deadline = Date.now() + seconds * 1000;
    while (!(await check())) {
        if (Date.now() > deadline) {
            fail(what);
        }
        await pause(50);
    }
}

// Where the demo says the buttons are, in canvas pixels, turned into page coordinates.
async function buttonAt(page, messages, button) {
    const line = messages.find((m) => m.startsWith(`log: ${button} `));
    const [x, y] = line.split(' ').slice(2).map(Number);
    const box = await page.$eval('#canvas', (c) => {
        const r = c.getBoundingClientRect();
        return { x: r.x, y: r.y, scale: r.width / c.width };
    });
    return { x: box.x + (x + 0.5) * box.scale, y: box.y + (y + 0.5) * box.scale };
}

await browserTest(async ({ open }) => {
    const begin = async () => {
        const opened = await open({ path: 'error-demo/' });
        await pause(300);
        if ((await greyPixels(opened.page)) !== 0) {
            fail('grey before any error');
        }
        return opened;
    };
    const raiseError = async (page) => {
        await press(page, 'e');
        await until('no error box after the error', async () => (await greyPixels(page)) > 5000);
    };

    // Yes by key, Enter and mouse: the box goes, the logic goes on.
    const { page, messages, context } = await begin();
    for (const answer of ['y', 'Enter', 'mouse']) {
        await raiseError(page);
        if (answer === 'mouse') {
            const { x, y } = await buttonAt(page, messages, 'yes');
            await page.mouse.click(x, y);
        } else {
            await press(page, answer);
        }
        await until(`the box stayed after ${answer}`, async () => (await greyPixels(page)) === 0);
        await pause(300);
        if ((await pageMessage(page)) !== null) {
            fail(`the program ended after ${answer}`);
        }
    }
    // The demo counts each Yes on text row 3.
    const { rgb } = await readCanvas(page);
    if (rgb.subarray(32 * 640 * 3, 48 * 640 * 3).every((v) => v === 0)) {
        fail('the logic did not go on after Yes');
    }
    console.log('Yes by Y, Enter and the mouse: the box went and the logic went on');
    await context.close();

    // No, by key, Esc or the mouse, ends the program.
    for (const answer of ['n', 'Escape', 'mouse']) {
        const opened = await begin();
        await raiseError(opened.page);
        if (answer === 'mouse') {
            const { x, y } = await buttonAt(opened.page, opened.messages, 'no');
            await opened.page.mouse.click(x, y);
        } else {
            await press(opened.page, answer);
        }
        await until(`No by ${answer} did not end the program`,
            async () => /has ended/.test((await pageMessage(opened.page)) || ''));
        console.log(`No by ${answer}: '${await pageMessage(opened.page)}'`);
        await opened.context.close();
    }
});
