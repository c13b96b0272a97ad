// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The screen's text in the page's live region, as climate-snapshot's console holds it for the
// same pinned clock: the first question once the page has loaded, each answer once accepted,
// then the panel's words and numbers while the map runs and at once on a pause, with the
// status line's cell, temperature and altitude those of the cell's grids; and the error
// report's box with its words and keys.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { answerQuestions, browserTest, fail, press, seedReadings, setting, workFolder }
    from './harness.mjs';
import { execFileSync } from 'node:child_process';

const start = '12:00:02';
const answers = ['7', '1', '0', '0', '10']; // the altitude map, very tiny: a sweep is short
const typed = answers.map((a) => a + '\\r').join('');

// climate-snapshot's text rows (trimmed) and grids for a run.
function snapshotText(name, args) {
    const text = join(workFolder(), `${name}.txt`);
    const grids = join(workFolder(), `${name}-grids.txt`);
    execFileSync(setting('CLIMATE_SNAPSHOT'), [...args, '--text', text, '--grids', grids]);
    return {
        rows: readFileSync(text, 'utf8').split('\n').slice(0, 30).map((row) => row.trim()),
        grids: readFileSync(grids, 'utf8').split('\n').map((line) => line.split(' ')),
    };
}

// The live region's messages, one array of lines each.
const heard = (page) => page.$$eval('#spoken p', (lines) =>
    lines.map((line) => line.textContent.split('\n')));

const panelRows = [2, 3, 4, 5, 13, 14, 15, 16];

await browserTest(async ({ open }) => {
    const asked = snapshotText('questions', ['--questions-only', '--type', typed]);
    // The panel of each reading a slow start may take its seed from, the pin's own first.
    const expectedPanels = seedReadings(start).map((ms, n) =>
        snapshotText(`map-${n}`, ['--clock-ms', ms, '--type', typed, '--passes', '2']));
    const panelOf = (run) => panelRows.map((row) => run.rows[row - 1]).join(' | ');

    {
        const { page, context } = await open({ clock: start });
        await page.waitForFunction(() => document.querySelector('#spoken p') !== null, null,
            { timeout: 10000 }).catch(() => fail('nothing in the live region after load'));
        const region = await page.$eval('#spoken', (element) => ({
            live: element.getAttribute('aria-live'), seen: element.getBoundingClientRect().width,
        }));
        if (region.live !== 'polite' || region.seen > 1) {
            fail(`the live region is ${region.live} and ${region.seen} px wide`);
        }
        const first = (await heard(page))[0].join(' ');
        if (first !== asked.rows[0].replace(/\s+\d+$/, '') || !first.startsWith('Month -?')) {
            fail(`the live region began with '${first}', not the first question`);
        }
        console.log(`after load the live region holds '${first}'`);

        // Every message from here on, however few the region keeps.
        await page.evaluate(() => {
            window.allSaid = [];
            new MutationObserver((changes) => changes.forEach((change) =>
                change.addedNodes.forEach((node) => window.allSaid.push(node.textContent))))
                .observe(document.getElementById('spoken'), { childList: true });
        });
        await page.locator('#canvas').focus();
        await answerQuestions(page, ...answers);
        const accepted = asked.rows.slice(0, 5);
        await page.waitForFunction((lines) => {
            return lines.every((line) => window.allSaid.includes(line));
        }, accepted, { timeout: 10000 }).catch(async () => fail(
            `the accepted answers ${accepted.join(' / ')} were not all said: ` +
            (await page.evaluate(() => window.allSaid)).join(' // ')));
        console.log(`each answer said once accepted: ${accepted.join(' / ')}`);

        // The map runs: a report every few seconds, until one holds the finished sweep's panel.
        let match = -1;
        const deadline = Date.now() + 60000;
        while (match < 0 && Date.now() < deadline) {
            await new Promise((done) => setTimeout(done, 500));
            const last = (await heard(page)).at(-1);
            match = expectedPanels.findIndex((run) => panelOf(run) === last.slice(0, 8).join(' | '));
        }
        if (match < 0) {
            fail(`no report of the panel as climate-snapshot has it (${panelOf(expectedPanels[0])}): ` +
                (await heard(page)).at(-1).join(' | '));
        }
        const expected = expectedPanels[match];
        if (match > 0) {
            console.log(`the land of a start ${seedReadings(start)[match] - seedReadings(start)[0]} ` +
                'ms slower than the pin');
        }

        // Pause: the screen is told at once, as it stands.
        const count = await page.evaluate(() => window.allSaid.length);
        await press(page, 'Pause');
        await page.waitForFunction((n) => window.allSaid.length > n, count, { timeout: 3000 })
            .catch(() => fail('a pause told nothing'));
        const told = (await page.evaluate(() => window.allSaid.at(-1))).split('\n');
        if (told.slice(0, 8).join(' | ') !== panelOf(expected)) {
            fail(`the pause told ${told.join(' | ')}`);
        }
        const [cell, temperature, altitude] = told[8].split(/\s+/).map(Number);
        const grid = expected.grids[cell];
        if (told.length !== 9 || Number(grid[1]) !== altitude || Number(grid[2]) !== temperature) {
            fail(`the status line said '${told[8]}', the grids hold cell ${cell} at altitude ` +
                `${grid?.[1]} and temperature ${grid?.[2]}`);
        }
        console.log(`at the pause: ${told.join(' | ')}`);
        await context.close();
    }

    // The error report's box, drawn by the page's window over the screen, is told as well.
    const demo = await open({ path: 'error-demo/' });
    await demo.page.locator('#canvas').focus();
    await press(demo.page, 'e');
    const box = 'Unhandled Error #9\nLine:4242\nSubscript out of range\nContinue?\n' +
        'Y or Enter: Yes. N or Esc: No.';
    await demo.page.waitForFunction((text) => [...document.querySelectorAll('#spoken p')]
        .some((line) => line.textContent === text), box, { timeout: 10000 }).catch(async () =>
        fail(`the error box was not told: ${(await heard(demo.page)).map((m) => m.join(' / '))
            .join(' // ')}`));
    console.log(`the error box told: ${box.split('\n').join(' / ')}`);
    await press(demo.page, 'y');
    await demo.context.close();
});
