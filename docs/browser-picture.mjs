// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Takes the README's picture of the browser build: the page in a 800x600 browser window, the
// clock pinned to 12:00:02, July's temperature map after a whole reveal, as climate-snapshot
// shows it for the same clock.
//   CLIMATE_SNAPSHOT=build/climate-snapshot node docs/browser-picture.mjs [browser build folder]
import { rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { answerQuestions, launchBrowser, revealedMap, seedSnapshots, startProgram, startServer,
    workFolder } from '../tests/web/harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = await startServer(process.argv[2] || join(here, '..', 'build', 'web'));
const browser = await launchBrowser();
const start = '12:00:02';
const opened = await startProgram(browser, site, {
    clock: start,
    viewport: { width: 800, height: 600 },
});
const { page } = opened;
await answerQuestions(page, 7, 0, 1, 1, 1);
// The whole reveal, as climate-snapshot shows it for the reading of the land the page drew.
await revealedMap(page, 30, 1, await seedSnapshots(start, 'browser-picture',
    ['--type', '7\\r0\\r1\\r1\\r1\\r', '--passes', '10001']));
await page.screenshot({ path: join(here, 'browser.png') });
await browser.close();
await site.close();
rmSync(workFolder(), { recursive: true, force: true });
console.log(`written: ${join(here, 'browser.png')}`);
