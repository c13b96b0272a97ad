// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// On a phone (390x844, touch), the on-screen keypad types what the keys type: the five answers,
// tapped with the characters of both its pages, Backspace tapped and held (the program's repeat),
// and the map keys. The map equals climate-snapshot's for the pinned clock and those answers.
import { browserTest, fail, firstDifference, readCanvas, revealedMap, seedReadings, seedSnapshots,
    snapshot, untilCanvas } from './harness.mjs';
import { cells, cursor } from './pictures.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
    hasTouch: true };

const key = (page, name) => page.getByRole('button', { name, exact: true });

async function tap(page, ...names) {
    for (const name of names) {
        await key(page, name).tap();
        await pause(30);
    }
}

// Holds a button down with one finger for `ms`; resolves with how long it was held.
async function hold(page, name, ms) {
    const box = await key(page, name).boundingBox();
    const session = await page.context().newCDPSession(page);
    const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    const started = Date.now();
    await pause(ms);
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const held = Date.now() - started;
    await session.detach();
    return held;
}

await browserTest(async ({ open }) => {
    const start = '10:31:47';
    {
        const { page, context } = await open({ clock: start, ...phone });
        if (!(await page.locator('#keypad').isVisible())) {
            fail('a phone shows no keypad');
        }
        // October in hexadecimal, map 0 quoted, outlines 1E0, no marks (-.5); for the size,
        // 123456, a tapped Backspace and a held one, which empties the entry, then +1, whose
        // "+" is refused.
        await tap(page, '&H … more keys', '&', 'H', 'A', 'Enter', '"', '0–9 digits', '0', '&H … more keys', '"',
            'Enter', '0–9 digits', '1', 'E', '0', 'Enter', '-', '.', '5', 'Enter',
            '1', '2', '3', '4', '5', '6', 'Backspace');
        const answers = '&HA\\r"0"\\r1E0\\r-.5\\r';
        const one = await snapshot('tapped-backspace', ['--questions-only', '--type',
            `${answers}12345\\r`]);
        await untilCanvas(page, 10, (shot) => cursor(shot, one)).catch((error) =>
            fail(`a tapped Backspace did not take exactly one character: ${error.message}`));
        const held = await hold(page, 'Backspace', 1000);
        await tap(page, '&H … more keys', '+', '0–9 digits', '1');
        const typed = `${answers}123456\\b\\b\\b\\b\\b\\b+1`;
        const answered = await snapshot('keypad-answers',
            ['--questions-only', '--type', `${typed}\\r`]);
        await untilCanvas(page, 10, (shot) => cursor(shot, answered)).catch((error) =>
            fail(`after Backspace held ${held} ms: ${error.message}`));
        console.log(`answers typed on the keypad, Backspace tapped and held ${held} ms: ` +
            'the snapshot\'s dialogue');

        await tap(page, 'Enter');
        const args = ['--type', `${typed}\\r`, '--passes', '10001'];
        const candidates = await seedSnapshots(start, 'keypad-temperature', args);
        const first = await revealedMap(page, 30, 1, candidates);
        const temperature = candidates[first.index];
        const seed = seedReadings(start)[first.index];
        console.log(`the temperature map of the keypad's answers: ${first.said}`);

        // Pause holds the picture; the next key only resumes.
        await tap(page, 'Pause');
        await pause(300);
        const before = await readCanvas(page);
        await pause(1000);
        const still = firstDifference(before, await readCanvas(page));
        if (still !== null) {
            fail(`after Pause the picture changed: ${still}`);
        }
        await tap(page, 't temperature');
        const resumed = Date.now();
        while (firstDifference(before, await readCanvas(page)) === null) {
            if (Date.now() - resumed > 5000) {
                fail('"t" did not end the pause');
            }
            await pause(50);
        }
        console.log('Pause held the picture; "t" resumed');

        // "a": every box of the altitude map as a start on it paints it; "t": back.
        const altitude = await snapshot('keypad-altitude', ['--clock-ms', String(seed),
            '--type', '10\\r1\\r1\\r0\\r1\\r', '--passes', '2']);
        await tap(page, 'a altitude');
        await untilCanvas(page, 10, (shot) => cells(shot, altitude), { name: 'keypad-after-a' })
            .catch((error) => fail(`after "a" the boxes are not the altitude map's: ${error.message}`));
        await tap(page, 't temperature');
        const back = await revealedMap(page, 30, 1, [temperature]);
        console.log(`"a": the snapshot's altitude map; "t": the temperature map again ` +
            `(${back.said})`);

        // Full screen from the keypad, which stays; again, and the page is back.
        await tap(page, 'Full screen');
        await page.waitForFunction(() => document.fullscreenElement?.id === 'screen', null,
            { timeout: 5000 }).catch(() => fail('"Full screen" did not enter full screen'));
        await pause(200);
        if (!(await key(page, 'Enter').isVisible())) {
            fail('in full screen the keypad is gone');
        }
        await tap(page, 'Full screen');
        await page.waitForFunction(() => document.fullscreenElement === null, null,
            { timeout: 5000 }).catch(() => fail('"Full screen" again did not leave it'));
        console.log('"Full screen": in and out, the keypad kept');
        await context.close();
    }
});
