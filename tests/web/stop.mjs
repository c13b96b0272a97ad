// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+Break (and Ctrl+Scroll Lock) ends the program as on the desktop, while a question
// waits, while the map runs and while the program is suspended: the logic stops and the page
// says that the program has ended and offers to start it again.
import { answerQuestions, browserTest, fail, pageMessage, press } from './harness.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Ctrl+Break as browsers report it, which Playwright has no name for: with Ctrl held, the
// Pause key arrives as Cancel, key code 3.
async function pressCancel(page) {
    const session = await page.context().newCDPSession(page);
    const control = { key: 'Control', code: 'ControlLeft', windowsVirtualKeyCode: 17 };
    const cancel = { key: 'Cancel', code: 'Pause', windowsVirtualKeyCode: 3, modifiers: 2 };
    await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...control, modifiers: 2 });
    await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...cancel });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...cancel });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...control });
    await session.detach();
}

await browserTest(async ({ open }) => {
    const cases = [
        { when: 'a question waits', keys: ['Control+Pause'] },
        { when: 'a question waits', keys: ['Control+ScrollLock'] },
        // How browsers report Ctrl+Break: Ctrl with a key of its own, Cancel.
        { when: 'a question waits', keys: ['Control+Cancel'] },
        { when: 'the map runs', answers: [7, 0, 1, 1, 1], keys: ['Control+Pause'] },
        { when: 'the map runs', answers: [7, 1, 0, 0, 2], keys: ['Control+ScrollLock'] },
        { when: 'suspended', answers: [7, 0, 0, 0, 1], keys: ['Pause', 'Control+Pause'] },
    ];
    for (const { when, answers = [], keys } of cases) {
        const { page, context } = await open();
        await answerQuestions(page, ...answers);
        await pause(500);
        if ((await pageMessage(page)) !== null) {
            fail(`${when}: the page says '${await pageMessage(page)}' before ${keys.join(', ')}`);
        }
        for (const key of keys) {
            await (key === 'Control+Cancel' ? pressCancel(page) : press(page, key));
        }
        const said = await page.waitForFunction(() => {
            const message = document.getElementById('message');
            return !message.hidden && message.textContent;
        }, null, { timeout: 5000 }).then((handle) => handle.jsonValue()).catch(() => null);
        if (!said || !/has ended/.test(said) || !/Start again/.test(said)) {
            fail(`${when}: after ${keys.join(', ')} the page says '${said}'`);
        }
        const hidden = await page.$eval('#canvas', (canvas) => canvas.offsetParent === null);
        if (!hidden) {
            fail(`${when}: the canvas is still shown after the end`);
        }
        console.log(`${when}, ${keys.join(', ')}: '${said}'`);
        // The end page offers to start again, which reloads the page.
        await page.getByRole('link', { name: 'Start again' }).click();
        await page.waitForFunction(() => document.getElementById('canvas').height === 480 &&
            document.getElementById('message').hidden, null, { timeout: 10000 });
        await context.close();
    }
});
