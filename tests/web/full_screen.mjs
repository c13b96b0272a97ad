// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+Enter fills the screen with the picture of the first question, 12 typed, scaled by the
// largest whole factor, centred on black, with sharp pixels, the screen's size kept; typing
// goes on in full screen; a second Alt+Enter brings the 640x480 canvas back, showing the
// answer as climate-snapshot draws 123.
import { browserTest, fail, fullScreen, leaveFullScreen, press, readCanvas, snapshot }
    from './harness.mjs';
import { drawn, region, same } from './pictures.mjs';

await browserTest(async ({ open }) => {
    const { page } = await open({ viewport: { width: 1400, height: 1000 } });
    await press(page, '1', '2');
    await new Promise((done) => setTimeout(done, 500));
    const standing = await readCanvas(page);
    const blank = drawn(standing);
    if (blank) {
        fail(`before full screen the canvas shows ${blank}`);
    }
    console.log(`full screen: the picture scaled by a whole factor, ${
        await fullScreen(page, (shown) => same(shown, standing))}`);
    await press(page, '3');
    const expected = await snapshot('questions-123', ['--questions-only', '--type',
        '123\\r0\\r0\\r0\\r1\\r']);
    await leaveFullScreen(page, (shot) => region(shot, expected, 0, 0, 104, 16));
    console.log('back from full screen: the first answer as climate-snapshot draws 123');
});
