// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The maps on the canvas with the clock pinned, as the window tests compare them with
// climate-snapshot for the same clock and answers: after a full reveal the centre pixel of
// every temperature-map box (and at scale 1 the panel) is the snapshot's; once the first
// sweeps are done the altitude map is the snapshot's after two passes, pixel for pixel apart
// from the status line and the front of the sweep.
import { answerQuestions, awaitMap, browserTest, clockMs, fail, lateSnapshots, picture,
    pinnedAttempts, saveCanvas, snapshotPicture } from './harness.mjs';

await browserTest(async ({ open }) => {
    // START MONTH MAP SCALE [LINE DOTS]
    const cases = [
        ['07:15:22', 1, 0, 1],
        ['05:05:02', 3, 0, 1, 1, 1],
        ['16:20:32', 10, 0, 4],
        ['12:00:02', 7, 1, 1],
        ['09:30:07', 1, 1, 2],
    ];
    for (const [start, month, map, scale, line = 0, dots = 0] of cases) {
        const name = `${map ? 'altitude' : 'temperature'}-month-${month}-scale-${scale}` +
            (line || dots ? '-outlines-marks' : '');
        const keys = `${month}\\r${map}\\r${line}\\r${dots}\\r${scale}\\r`;
        // The panel stands still from the pass after the last cell of the first reveal on.
        const passes = map ? '2' : '10001';
        await pinnedAttempts(name, async () => {
            const { page, context } = await open({ clock: start });
            await answerQuestions(page, month, map, line, dots, scale);
            const args = ['--type', keys, '--passes', passes];
            const expected = await snapshotPicture(name, ['--clock-ms', clockMs(start), ...args]);
            const late = await lateSnapshots(start, name, args);
            const { status, compared } =
                await awaitMap(page, 30, map ? 'sweep' : 'centres', scale, expected, late);
            if (status === 0) {
                const shot = await saveCanvas(page, name + '-canvas');
                if (!map && scale === 1) {
                    await picture('region', shot, expected, '456', '0', '640', '432').catch(
                        (error) => fail(`${name}: the panel is not the snapshot's: ${error.message}`));
                }
                console.log(`${name}: ${compared}`);
            }
            await context.close();
            return status;
        });
    }
});
