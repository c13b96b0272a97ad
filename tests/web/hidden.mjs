// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A hidden page (the test says so through document.visibilityState and its event, as the
// browser would for a tab in the background) waits for its turns on the browser's timers,
// which a hidden page's browser holds back: the test holds them back for good, so the running
// map stands still and the page posts itself no message. Shown again, the map goes on at once
// (only the page can end the held turn), at the pace it had, and is still the snapshot's map.
import { answerQuestions, browserTest, fail, firstDifference, readCanvas, revealedMap,
    seedSnapshots } from './harness.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Makes the page hidden or shown. While hidden, timers the page sets never fire, and the
// messages its script posts are counted.
function setHidden(page, hidden) {
    return page.evaluate((hidden) => {
        if (!window.heldTimers) {
            window.heldTimers = 0;
            window.postedWhileHidden = 0;
            const setTimer = window.setTimeout;
            window.setTimeout = function (callback, ...rest) {
                if (document.visibilityState === 'hidden') {
                    ++window.heldTimers;
                    return setTimer(() => {}, 2 ** 31 - 1);
                }
                return setTimer(callback, ...rest);
            };
            // The page's own (the pinned clock posts messages of its own).
            const post = MessagePort.prototype.postMessage;
            MessagePort.prototype.postMessage = function (...args) {
                window.postedWhileHidden += document.visibilityState === 'hidden' &&
                    /\/index\.js:/.test(new Error().stack);
                return post.apply(this, args);
            };
        }
        if (hidden) {
            Object.defineProperty(document, 'visibilityState',
                { configurable: true, get: () => 'hidden' });
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        } else {
            delete document.visibilityState;
            delete document.hidden;
        }
        document.dispatchEvent(new Event('visibilitychange'));
        return { heldTimers: window.heldTimers, posted: window.postedWhileHidden };
    }, hidden);
}

// The passes per second the pass counter printed since `from`.
const rates = (messages, from) => messages.slice(from).map((m) => /passes\/s (\d+)/.exec(m))
    .filter(Boolean).map((m) => Number(m[1]));

async function reports(messages, from, count, seconds) {
    const deadline = Date.now() + seconds * 1000;
    while (rates(messages, from).length < count) {
        if (Date.now() > deadline) {
            fail(`${count} reports of the passes per second wanted, ` +
                `${rates(messages, from).length} came in ${seconds} s`);
        }
        await pause(100);
    }
    return rates(messages, from);
}

// The running map, hidden and shown again.
async function hiddenMap(open) {
    const start = '17:45:52';
    {
        const { page, context } = await open({ clock: start });
        await answerQuestions(page, 4, 0, 1, 1, 1);
        const args = ['--type', '4\\r0\\r1\\r1\\r1\\r', '--passes', '10001'];
        const candidates = await seedSnapshots(start, 'hidden', args);
        const first = await revealedMap(page, 30, 1, candidates);
        const expected = candidates[first.index];
        console.log(`the map: ${first.said}`);

        const { heldTimers: before } = await setHidden(page, true);
        await pause(500);
        const still = await readCanvas(page);
        await pause(1000);
        const moved = firstDifference(still, await readCanvas(page));
        const { heldTimers, posted } = await setHidden(page, true);
        if (moved !== null || heldTimers === before || posted !== 0) {
            fail(`hidden: the picture ${moved === null ? 'stood' : `moved (${moved})`}, ` +
                `${heldTimers - before} turns waited on timers, ${posted} messages were posted`);
        }
        console.log(`hidden: the map stood, ${heldTimers - before} turn waiting on a timer, ` +
            'no message posted');

        await setHidden(page, false);
        const shown = Date.now();
        while (firstDifference(still, await readCanvas(page)) === null) {
            if (Date.now() - shown > 2000) {
                fail('shown again, the map did not go on');
            }
            await pause(20);
        }
        console.log(`shown: the map went on after ${Date.now() - shown} ms`);
        const again = await revealedMap(page, 30, 1, [expected]);
        console.log(`and is the snapshot's map (${again.said})`);
        await context.close();
    }
}

// The pace: the pass counter's reports before, and after a hidden while.
async function hiddenPace(open) {
    const { page, messages } = await open({ path: 'pass-rate/' });
    const visible = await reports(messages, 0, 2, 15);
    await setHidden(page, true);
    await pause(2500);
    const from = messages.length;
    await setHidden(page, false);
    // The reports after the first are of whole periods after the page was shown. A page left
    // on the hidden path gets about 10 ms of turns a second, a hundredth of its pace; a busy
    // machine (other tests beside this one) can cost the page half of it, so the bound lies
    // between the two.
    const after = Math.max(...(await reports(messages, from, 3, 20)).slice(1));
    const pace = Math.max(...visible);
    console.log(`passes/s visible ${visible.join(', ')}; shown again ${after}`);
    if (after < 0.25 * pace) {
        fail(`shown again, ${after} passes/s against ${pace} before`);
    }
}

// Side by side, each page with a processor of its own: the pass counter's reports come a few
// seconds apart.
await browserTest(({ open }) => Promise.all([hiddenMap(open), hiddenPace(open)]));
