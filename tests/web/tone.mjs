// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+G during a question sounds the bell: 783.99 Hz for 0.2 s, heard through the page's
// Web Audio, which the test listens to by keeping every sound buffer the program fills. The
// browser runs with its usual autoplay rules: the key press itself allows the page sound.
// What the browser would do with Ctrl+G itself is held back.
import { browserTest, fail, press } from './harness.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

await browserTest(async ({ open }) => {
    const { page } = await open({ listen: true });
    await pause(300);
    // What the browser itself would do with the key (find text, for Ctrl+G) is held back; a
    // key that types a character is left alone, or the character would not arrive.
    await page.evaluate(() => {
        window.heldBack = [];
        window.addEventListener('keydown', (event) => window.heldBack.push(event.defaultPrevented));
    });
    await press(page, '1', 'Backspace', 'Control+g');
    // The page fills its sound buffers as its frames come, later on a busy machine: wait until
    // what could be heard holds a sound and a tenth of a second of silence after it.
    const heard = await page.waitForFunction(() => {
        const all = [];
        let rate = 0;
        for (const buffer of window.heardBuffers) {
            rate = buffer.sampleRate;
            // Only what could be heard: a suspended context plays nothing.
            if (buffer.heardState === 'running') {
                all.push(...buffer.getChannelData(0));
            }
        }
        const last = all.findLastIndex((v) => v !== 0);
        return last >= 0 && all.length - 1 - last >= rate / 10 && { rate, samples: all };
    }, null, { timeout: 30000, polling: 100 }).catch(() => null);
    if (!heard) {
        fail('no sound followed by silence within 30 s');
    }
    const { rate, samples } = await heard.jsonValue();
    const heldBack = await page.evaluate(() => window.heldBack.join(' '));
    if (heldBack !== 'false true true true') { // Ctrl, then G
        fail(`held back from the browser (1, Backspace, Ctrl, G): ${heldBack}`);
    }
    const first = samples.findIndex((v) => v !== 0);
    const last = samples.findLastIndex((v) => v !== 0);
    if (first < 0) {
        fail(`no sound in ${samples.length} samples`);
    }
    const seconds = (last - first + 1) / rate;
    let rising = 0;
    for (let i = first + 1; i <= last; ++i) {
        rising += samples[i - 1] < 0 && samples[i] >= 0;
    }
    const hertz = rising / seconds;
    console.log(`tone: ${seconds.toFixed(3)} s at ${hertz.toFixed(1)} Hz (${rate} samples/s)`);
    if (Math.abs(seconds - 0.2) > 0.01 || Math.abs(hertz - 783.99) > 10) {
        fail('not the bell\'s 783.99 Hz for 0.2 s');
    }
});
