// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A key held down repeats after 500 ms and then every 30 ms, by the program's own repeat as in
// the window: holding "1" for about a second types about 17 of them, and the browser's own
// repeated presses add none. A key tapped quickly does not repeat at all.
import { browserTest, fail, press, saveCanvas, snapshot, untilCanvas } from './harness.mjs';
import { same } from './pictures.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

await browserTest(async ({ open }) => {
    const { page } = await open();
    await page.keyboard.down('1');
    const started = Date.now();
    // The browser's own repeats: presses of a key already down, marked as repeats.
    for (let repeat = 0; repeat < 10; ++repeat) {
        await pause(100);
        await page.keyboard.down('1');
    }
    await page.keyboard.up('1');
    const held = Date.now() - started;
    await press(page, 'Enter');
    await pause(300);
    const shot = await saveCanvas(page, 'held');

    // Which count of ones does the answered first row show?
    let count = 0;
    for (let n = 1; n <= 40 && count === 0; ++n) {
        const ones = await snapshot(`ones-${n}`,
            ['--questions-only', '--type', `${'1'.repeat(n)}\\r1\\r0\\r0\\r1\\r`]);
        count = same(shot, ones, 0, 16) ? 0 : n;
    }
    if (count === 0) {
        fail('the first answer is not a row of ones');
    }
    const expected = 1 + Math.floor((held - 500) / 30);
    console.log(`held for ${held} ms: ${count} ones, about ${expected} expected`);
    // Generous bounds for a loaded machine; ten more from the browser's repeats would show.
    if (count < 5 || count > expected + 3) {
        fail(`${count} ones after ${held} ms`);
    }

    // Second question: 123456, one quick Backspace, and a wait longer than the repeat delay.
    await press(page, ...'123456'.split(''), 'Backspace');
    await pause(1500);
    await press(page, 'Enter');
    const typed = await snapshot('tapped',
        ['--questions-only', '--type', `${'1'.repeat(count)}\\r123456\\b\\r0\\r0\\r1\\r`]);
    await untilCanvas(page, 10, (shot) => same(shot, typed, 0, 32)).catch((error) =>
        fail(`a tapped Backspace did not remove exactly one character: ${error.message}`));
});
