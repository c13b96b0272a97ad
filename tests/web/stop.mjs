// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A browser reports Ctrl+Break as Ctrl with a key of its own, Cancel. It ends the program
// however it runs: while a question waits, during either map, paused, and at slower paces;
// each time the page says that the program has ended and offers to start it again, within a
// step of the logic (the time from the key to the end is shown), and no page error follows,
// also after the program's last frames. The in-process table (ctest -L table) runs the other
// ways of stopping.
import { answerQuestions, browserTest, endByCancel, fail, press, twoAtATime } from './harness.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const slower = (times) => Array(times).fill('Control+F11');

// [what runs, the answers typed, the keys pressed a second later]
const cases = [
    ['the first question, 12 typed', [], ['1', '2']],
    ['the altitude map at map size 2', [7, 1, 0, 0, 2], []],
    ['the third question', [7, 1], []],
    ['the altitude map, paused', [7, 1, 0, 0, 1], ['Pause']],
    ['the altitude map three paces slower', [7, 1, 0, 0, 1], slower(3)],
    ['the temperature map at the slowest pace', [7, 0, 0, 0, 1], slower(7)],
];

// One case in a page of its own; what it saw, once it has passed.
async function stopCase(open, [what, answers, keys]) {
    const opened = await open();
    await answerQuestions(opened.page, ...answers);
    await pause(1000);
    await press(opened.page, ...keys);
    await pause(300);
    const took = await endByCancel(opened).catch((error) => fail(`${what}: ${error.message}`));
    await opened.context.close();
    if (took > 1500) {
        fail(`${what}: the end took ${took} ms, over 1500 ms`);
    }
    return `${what}: Ctrl+Cancel, and the page says the program has ended after ${took} ms, ` +
        'with no page error';
}

// Two cases at a time, each page waiting for its program's start (the clock's alignment to a
// whole second) and its own waits while the other runs.
await browserTest(async ({ open }) => {
    console.log((await twoAtATime(cases, (one) => stopCase(open, one))).join('\n'));
});
