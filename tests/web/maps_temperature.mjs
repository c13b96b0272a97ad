// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// One temperature map on the page, clock pinned (August, map size 2): once every cell has been
// revealed the centre pixel of every box is climate-snapshot's after a full reveal for the same
// clock and answers, for the reading of the land the page drew (harness.mjs). Paused, the
// picture stands and shows something; full screen shows it scaled by the largest whole factor,
// centred on black, sharp, the screen's size kept, and back in the window the canvas shows it
// again; the status line shows the visited count (or, at this scale, the lowest boxes painted
// over it). A key lets the reveal go on, and Ctrl+Break (Ctrl+Cancel) ends the program: the
// page says so, with no page error. The in-process table (ctest -L table) runs every map row
// exactly; this is the page's own.
import { answerQuestions, browserTest, endByCancel, fail, fullScreen, leaveFullScreen, press,
    readCanvas, readingSaid, revealedMap, seedReadings, seedSnapshots, stillCanvas }
    from './harness.mjs';
import { countUnderBox, same, text } from './pictures.mjs';

const start = '23:59:37';
const answers = [8, 0, 0, 0, 2];
const scale = 2;
const typed = answers.map((a) => `${a}\\r`).join('');

await browserTest(async ({ open }) => {
    const opened = await open({ clock: start, viewport: { width: 1400, height: 1000 } });
    const { page } = opened;
    await answerQuestions(page, ...answers);
    const candidates = await seedSnapshots(start, 'temperature',
        ['--type', typed, '--passes', '10001']);
    const found = await revealedMap(page, 30, scale, candidates);
    console.log(`the temperature map of ${typed}: ${found.said}, ` +
        readingSaid(start, seedReadings(start)[found.index]));

    await press(page, 'Pause');
    const paused = await stillCanvas(page, 'paused').catch((error) =>
        fail(`after Pause: ${error.message}`));
    console.log(`full screen: the paused map scaled by a whole factor, ${
        await fullScreen(page, (shown) => same(shown, paused))}`);
    await leaveFullScreen(page, (shot) => same(shot, paused));
    console.log('back from full screen, showing the paused map');

    const shown = text(paused, 28, 2, 40);
    const visited = /^ (\d+) /.exec(shown);
    if (visited && Number(visited[1]) <= 10000) {
        console.log(`paused with ${visited[1]} cells visited: '${shown.trimEnd()}'`);
    } else {
        // At this scale the reveal's lowest boxes reach text row 28, and a pause may fall
        // between a box and the count printed after it: then the box covers the count.
        const covered = countUnderBox(paused, shown);
        if (!covered) {
            fail(`paused, the status line shows '${shown}', not a visited count`);
        }
        console.log(`paused after a box over the count: ${covered}`);
    }

    await press(page, 'x');
    const deadline = Date.now() + 5000;
    while ((await readCanvas(page)).rgb.equals(paused.rgb)) {
        if (Date.now() > deadline) {
            fail('the reveal did not go on after the key x');
        }
        await new Promise((done) => setTimeout(done, 100));
    }
    console.log(`Ctrl+Cancel: the page says the program has ended after ${
        await endByCancel(opened)} ms`);
});
