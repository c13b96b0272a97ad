// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The machine's pace on the page, clock pinned, as the window tests check it (tests/e2e/pace.sh):
// slowed to the slowest pace at the first question, with Ctrl+F11 and again with the "Slower"
// button, two seconds into the map only about 60 boxes show, the status line counting them, and
// a second later some 30 more; back at full speed with Ctrl+F12 or "Faster" the map completes as
// climate-snapshot's. The pace shows as text beside the buttons, and neither lies over the
// canvas; on a phone they sit over the keypad. The altitude map at a slow pace is painted row
// by row.
import { answerQuestions, browserTest, fail, press, readCanvas, revealedMap, saveCanvas,
    seedSnapshots } from './harness.mjs';
import { boxes, text } from './pictures.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The visited count the status line shows.
function visitedCount(shot) {
    const status = text(shot, 28, 2, 7).trim();
    const count = /^(\d+)$/.exec(status);
    return count ? Number(count[1]) : fail(`the status line shows '${status}', not a count`);
}

// A canvas shot, kept as NAME.png, with the time it was read.
async function shoot(page, name) {
    const at = Date.now();
    return { at, shot: await saveCanvas(page, name) };
}

// Waits (10 s at most) for the canvas to show a box of the map; resolves with the time of the
// shot that showed it.
async function firstBox(page) {
    const deadline = Date.now() + 10000;
    while (Date.now() < deadline) {
        const at = Date.now();
        const shot = await readCanvas(page);
        if (boxes(shot).painted > 0) {
            return at;
        }
        await pause(50);
    }
    return fail('no box of the map appeared within 10 s');
}

// BOXES painted in MS fit a pace of RATE a second, within the window tests' generous bounds.
const aboutRate = (boxCount, ms, rate) =>
    boxCount >= (rate * ms) / 2000 && boxCount <= (3 * rate * ms) / 2000 + 5;

const slower = (page, times) => press(page, ...Array(times).fill('Control+F11'));
const quicker = (page, times) => press(page, ...Array(times).fill('Control+F12'));

// The buttons beside the canvas, by their accessible names.
const button = (page, name) => page.getByRole('button', { name, exact: true });
const click = async (page, name, times) => {
    for (let i = 0; i < times; ++i) {
        await button(page, name).click();
    }
};
const paceShown = (page) => page.locator('#pace-text').textContent();

// Neither button nor the pace's text lies over the canvas.
async function besideTheCanvas(page) {
    const canvas = await page.locator('#canvas').boundingBox();
    const targets = [button(page, 'Slower'), button(page, 'Faster'), page.locator('#pace-text')];
    for (const target of targets) {
        const box = await target.boundingBox();
        const apart = box.x >= canvas.x + canvas.width || box.x + box.width <= canvas.x ||
            box.y >= canvas.y + canvas.height || box.y + box.height <= canvas.y;
        if (!apart) {
            fail(`${await target.textContent()} lies over the canvas`);
        }
    }
}

// The slow reveal, slowed and sped up again by `slower` and `quicker` (each given the page and
// how many steps to go); `check` looks at the page once slowed and once back at full speed.
// Its shots are kept as TAG-*.png.
async function slowReveal(open, name, tag, slower, quicker, check) {
    const start = '10:20:02';
    const typed = '7\\r0\\r0\\r0\\r1\\r';
    {
        const { page, context } = await open({ clock: start });
        await slower(page, 7);
        await check(page, 'slowest', name);
        await answerQuestions(page, 7, 0, 0, 0, 1);
        const first = await firstBox(page);
        await pause(2000);
        const two = await shoot(page, `${tag}-two-seconds`);
        const shown = boxes(two.shot).painted;
        const counted = visitedCount(two.shot);
        console.log(`${name}, slowest pace: ${shown} boxes ${two.at - first} ms after the first; ` +
            `count ${counted}`);
        if (!aboutRate(shown - 1, two.at - first, 30)) {
            fail(`${name}, slowest pace: ${shown} boxes ${two.at - first} ms after the first`);
        }
        if (Math.abs(counted - shown) > 3) {
            fail(`${name}, slowest pace: the count is ${counted} with ${shown} boxes shown`);
        }
        await pause(1000);
        const three = await shoot(page, `${tag}-three-seconds`);
        const more = boxes(three.shot).painted;
        const recounted = visitedCount(three.shot);
        console.log(`${name}, ${three.at - two.at} ms later: ${more} boxes; count ${recounted}`);
        if (!aboutRate(more - shown, three.at - two.at, 30) || recounted <= counted) {
            fail(`${name}, slowest pace: ${more} boxes and the count ${recounted} ` +
                `${three.at - two.at} ms after ${shown} and ${counted}`);
        }

        await quicker(page, 7);
        await check(page, 'full', name);
        const candidates = await seedSnapshots(start, 'temperature',
            ['--type', typed, '--passes', '10001']);
        const { said } = await revealedMap(page, 30, 1, candidates);
        console.log(`${name}, back at full speed: ${said}`);
        await context.close();
    }
}

// The pace the page shows beside its buttons, whichever way it was set.
async function showsPace(page, when, name) {
    const shown = await paceShown(page);
    const expected = when === 'slowest' ? '30 steps/s' : 'full speed';
    if (shown !== expected) {
        fail(`${name}, ${when}: the page shows '${shown}', not '${expected}'`);
    }
    await besideTheCanvas(page);
    console.log(`${name}, ${when}: the page shows '${shown}' beside the canvas`);
}

await browserTest(async ({ open }) => {
    await slowReveal(open, 'the slow reveal with the keys', 'keys', slower, quicker, showsPace);
    await slowReveal(open, 'the slow reveal with the buttons', 'buttons',
        (page, times) => click(page, 'Slower', times),
        (page, times) => click(page, 'Faster', times), showsPace);

    // On a phone the buttons sit with the keypad, over it and beside each other, and a tap
    // sets the pace.
    {
        const { page, context } = await open({ viewport: { width: 390, height: 844 },
            deviceScaleFactor: 3, isMobile: true, hasTouch: true });
        await button(page, 'Slower').tap();
        await button(page, 'Slower').tap();
        await page.waitForFunction(() =>
            document.getElementById('pace-text').textContent === '3,000 steps/s', null,
        { timeout: 5000 }).catch(async () =>
            fail(`two taps of Slower: the page shows '${await paceShown(page)}'`));
        const pad = await page.locator('#keypad').boundingBox();
        const slower = await button(page, 'Slower').boundingBox();
        const faster = await button(page, 'Faster').boundingBox();
        for (const [name, box] of [['Slower', slower], ['Faster', faster]]) {
            if (box.y + box.height > pad.y || pad.y - (box.y + box.height) > 20 ||
                box.x < pad.x || box.x + box.width > pad.x + pad.width) {
                fail(`on a phone ${name} at ${JSON.stringify(box)} is not over the keypad ` +
                    `at ${JSON.stringify(pad)}`);
            }
        }
        await besideTheCanvas(page);
        console.log('on a phone: the buttons over the keypad; two taps of Slower: 3,000 steps/s');
        await context.close();
    }

    const sweepStart = '10:40:07';
    const sweepTyped = '7\\r1\\r0\\r0\\r1\\r';
    {
        const { page, context } = await open({ clock: sweepStart });
        const candidates = await seedSnapshots(sweepStart, 'altitude',
            ['--type', sweepTyped, '--passes', '1']);
        let expected = null; // the candidate of the land shown, once a shot has shown it
        await slower(page, 4); // 300 steps a second
        await answerQuestions(page, 7, 1, 0, 0, 1);
        let before = await firstBox(page);
        let last = 0;
        for (let n = 1; n <= 3; ++n) {
            await pause(1000);
            const { at, shot } = await shoot(page, `sweep-${n}`);
            // The shots find the land among the candidates (the first rows may be alike in
            // several); once one alone fits, the later shots keep to it.
            const fitting = [];
            for (const candidate of expected ? [expected] : candidates) {
                const counted = boxes(shot, candidate);
                if (counted.problem === undefined) {
                    fitting.push({ candidate, counted });
                }
            }
            if (fitting.length === 0) {
                fail(`sweep shot ${n}: its boxes are the colours of no candidate's land`);
            }
            expected = fitting.length === 1 ? fitting[0].candidate : null;
            const found = fitting[0].counted;
            console.log(`sweep at 300 steps a second, shot ${n}: ${found.painted} boxes, the ` +
                `first ${found.prefix} of them without a gap`);
            if (found.prefix !== found.painted) {
                fail(`the sweep is not painted row by row: ${found.painted} boxes, ` +
                    `${found.prefix} without a gap`);
            }
            if (!aboutRate(found.painted - last, at - before, 300)) {
                fail(`the sweep at 300 steps a second shows ${found.painted} boxes ` +
                    `${at - before} ms after ${last}`);
            }
            before = at;
            last = found.painted;
        }
        await context.close();
    }
});
