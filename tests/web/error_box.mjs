// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The Yes/No box of a run-time error (the error demo's page), drawn by the page over the
// screen: the pace keys answer nothing; Yes (Y, Enter, a click) goes on, leaving the page
// under the box as it was, and the demo counts it; No (N) ends the program at once, and the
// page says that it has ended. No page error on the way.
import { browserTest, fail, pageEnded, pageMessage, press, readCanvas, untilCanvas }
    from './harness.mjs';
import { same, text } from './pictures.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The box is drawn in grey: 'shown' when it covers the screen's middle, 'none' without it.
async function box(page) {
    const { rgb } = await readCanvas(page);
    let grey = 0;
    for (let i = 0; i < rgb.length; i += 3) {
        grey += rgb[i] === 170 && rgb[i + 1] === 170 && rgb[i + 2] === 170;
    }
    return grey === 0 ? 'none' : grey > 5000 ? 'shown' : `partly (${grey} grey pixels)`;
}

async function boxBecomes(page, state) {
    const deadline = Date.now() + 10000;
    while ((await box(page)) !== state) {
        if (Date.now() > deadline) {
            fail(`the box is ${await box(page)}, not ${state}`);
        }
        await pause(100);
    }
}

// Where the demo says the box's buttons are, in canvas pixels, as page coordinates.
async function buttonAt(opened, button) {
    const line = opened.messages.find((m) => m.startsWith(`log: ${button} `));
    if (!line) {
        fail(`the demo did not say where its ${button} button is`);
    }
    const [x, y] = line.split(' ').slice(2).map(Number);
    const canvas = await opened.page.$eval('#canvas', (c) => {
        const r = c.getBoundingClientRect();
        return { x: r.x, y: r.y, scale: r.width / c.width };
    });
    return { x: canvas.x + (x + 0.5) * canvas.scale, y: canvas.y + (y + 0.5) * canvas.scale };
}

async function error(page) {
    await press(page, 'e');
    await boxBecomes(page, 'shown');
}

async function running(page) {
    await pause(300);
    const said = await pageMessage(page);
    if (said !== null) {
        fail(`the program ended: the page says '${said}'`);
    }
}

// After the Nth Yes the demo shows "Continued: N" on row 3.
async function continued(page, count) {
    await untilCanvas(page, 10, (shot) => {
        const shown = text(shot, 3, 11, 3);
        return shown === ` ${count} ` ? null : `row 3 shows '${shown}', not ' ${count} '`;
    }).catch((problem) => fail(`the demo did not go on after Yes: ${problem.message}`));
}

await browserTest(async ({ open }) => {
    const opened = await open({ path: 'error-demo/' });
    const { page } = opened;
    await pause(300);
    if ((await box(page)) !== 'none') {
        fail('an error box before any error');
    }
    const before = await readCanvas(page);
    await error(page);
    await press(page, 'Control+F11', 'Control+F12');
    await pause(300);
    if ((await box(page)) !== 'shown') {
        fail('a pace key answered the box');
    }
    const answers = [['y', () => press(page, 'y')], ['Enter', () => press(page, 'Enter')],
        ['a click on Yes', async () => {
            const { x, y } = await buttonAt(opened, 'yes');
            await page.mouse.click(x, y);
        }]];
    for (const [n, [how, answer]] of answers.entries()) {
        if (n > 0) {
            await error(page);
        }
        await answer();
        await boxBecomes(page, 'none');
        await running(page);
        if (n === 0) {
            const changed = same(await readCanvas(page), before, 0, 32);
            if (changed) {
                fail(`rows 0 to 32 changed since the box: ${changed}`);
            }
        }
        await continued(page, n + 1);
        console.log(`Yes by ${how}: the box gone, the page under it as it was, Continued: ${n + 1}`);
    }
    await error(page);
    await opened.context.close();

    // No ends the program at once.
    const demo = await open({ path: 'error-demo/' });
    await pause(300);
    await error(demo.page);
    await press(demo.page, 'n');
    await pageEnded(demo, 10);
    console.log('No (N): the page says the program has ended, with no page error');
    await demo.context.close();
});
