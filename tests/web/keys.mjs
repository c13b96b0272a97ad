// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The keys that act on the program rather than reach it, with the clock pinned so the maps
// can be compared with climate-snapshot's: "a" and "T" switch the map; Pause and Ctrl+Num Lock
// suspend it until the next key, which is swallowed; Alt+Enter enters and leaves full screen.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { answerQuestions, awaitMap, awaitPicture, browserTest, clockMs, fail, lateSnapshots,
    picture, pinnedAttempts, press, readCanvas, firstDifference, snapshotPicture,
    workFolder } from './harness.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

await browserTest(async ({ open }) => {
    // A pause asked for while a question waits takes effect after it; the key that ends it is
    // not typed into the answer: 2, Pause, 5, 3 gives 23.
    {
        const { page, context } = await open();
        await answerQuestions(page, 7, 0, 0, 0);
        await press(page, '2', 'Pause', '5', '3');
        const expected = await snapshotPicture('paused-answer',
            ['--questions-only', '--type', '7\\r0\\r0\\r0\\r23\\r']);
        await awaitPicture(page, 10, 'cursor', '@', expected).catch(
            (error) => fail(`the key that ended the pause reached the answer: ${error.message}`));
        console.log('Pause during a question: the next key only ends it');
        await context.close();
    }

    const start = '14:02:17';
    const month = 5;
    await pinnedAttempts('the map keys', async () => {
        const { page, context } = await open({ clock: start });
        await answerQuestions(page, month, 0, 0, 0, 1);
        const typed = `${month}\\r0\\r0\\r0\\r1\\r`;
        const temperature = await snapshotPicture('temperature',
            ['--clock-ms', clockMs(start), '--type', typed, '--passes', '10001']);
        const late = await lateSnapshots(start, 'temperature', ['--type', typed, '--passes', '10001']);
        const first = await awaitMap(page, 30, 'centres', 1, temperature, late);
        if (first.status !== 0) {
            await context.close();
            return first.status;
        }
        console.log('started on the temperature map');

        // Suspended, the picture stands; the next key ("a" here) only resumes: the reveal goes
        // on over the map it finished, so every box centre stays the temperature map's.
        for (const [suspend, next] of [['Pause', 'a'], ['Control+NumLock', 'A']]) {
            await press(page, suspend);
            await pause(300);
            const before = await readCanvas(page);
            await pause(1000);
            const still = firstDifference(before, await readCanvas(page));
            if (still !== null) {
                fail(`after ${suspend} the picture changed: ${still}`);
            }
            await press(page, next);
            const resumed = Date.now();
            while (firstDifference(before, await readCanvas(page)) === null) {
                if (Date.now() - resumed > 5000) {
                    fail(`'${next}' did not end the suspension of ${suspend}`);
                }
                await pause(50);
            }
            for (let look = 0; look < 5; ++look) {
                await pause(300);
                await awaitPicture(page, 0, 'centres', '@', '1', temperature).catch(
                    (error) => fail(`'${next}' after ${suspend} reached the program: ${error.message}`));
            }
            console.log(`${suspend} held the picture; '${next}' resumed and was swallowed`);
        }

        // "a": the altitude map as a start on it shows it, under the panel the reveal left.
        const alone = await snapshotPicture('altitude-alone',
            ['--clock-ms', clockMs(start), '--type', `${month}\\r1\\r0\\r0\\r1\\r`, '--passes', '2']);
        const altitude = join(workFolder(), 'altitude.png');
        execFileSync('convert', [alone, '(', temperature, '-crop', '184x432+456+0', ')',
            '-geometry', '+456+0', '-composite', altitude]);
        await press(page, 'a');
        const swept = await awaitMap(page, 10, 'sweep', 1, altitude);
        console.log(`after 'a': the snapshot's altitude map (${swept.compared})`);
        await press(page, 'T');
        const back = await awaitMap(page, 30, 'centres', 1, temperature);
        console.log(`after 'T': the temperature map again (${back.compared})`);

        // Alt+Enter: the canvas's surround fills the screen, the canvas scaled by a whole
        // factor and centred; Alt+Enter again leaves.
        await press(page, 'Alt+Enter');
        await page.waitForFunction(() => document.fullscreenElement?.id === 'screen', null,
            { timeout: 5000 }).catch(() => fail('Alt+Enter did not enter full screen'));
        await pause(200);
        const shown = await page.evaluate(() => {
            const r = document.getElementById('canvas').getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height,
                screenWidth: window.innerWidth, screenHeight: window.innerHeight };
        });
        const factor = Math.floor(Math.min(shown.screenWidth / 640, shown.screenHeight / 480));
        if (shown.width !== 640 * factor || shown.height !== 480 * factor ||
            shown.x !== Math.floor((shown.screenWidth - shown.width) / 2) ||
            shown.y !== Math.floor((shown.screenHeight - shown.height) / 2)) {
            fail(`in full screen the canvas is at ${JSON.stringify(shown)}`);
        }
        await awaitPicture(page, 5, 'centres', '@', '1', temperature);
        await press(page, 'Alt+Enter');
        await page.waitForFunction(() => document.fullscreenElement === null, null,
            { timeout: 5000 }).catch(() => fail('Alt+Enter did not leave full screen'));
        console.log(`Alt+Enter: full screen ${shown.screenWidth}x${shown.screenHeight}, ` +
            `canvas scaled ${factor}x and centred; Alt+Enter again: back`);
        await context.close();
        return 0;
    });
});
