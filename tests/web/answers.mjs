// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// What is typed into the page (a refused character, Backspace, Tab, the bell) shows exactly
// what climate-snapshot draws for the same keys, the waiting input cursor apart.
import { answerQuestions, awaitPicture, browserTest, press, snapshotPicture } from './harness.mjs';

await browserTest(async ({ open }) => {
    const { page } = await open();
    // Month: 1, the bell, a refused x, Backspace, 7, Tab (its blanks are refused), Enter; then
    // three more answers, a refused + among them, and the fifth not yet entered.
    await press(page, '1', 'Control+g', 'x', 'Backspace', '7', 'Tab', 'Enter');
    await answerQuestions(page, 1, 0);
    await press(page, '+', '1', 'Enter', '4');
    const expected = await snapshotPicture('expected', [
        '--questions-only', '--type', '1\\ax\\b7\\t\\r1\\r0\\r+1\\r4\\r']);
    await awaitPicture(page, 10, 'cursor', '@', expected);
    console.log('the typed answers are the snapshot\'s');
});
