// Ctrl+Break (and Ctrl+Scroll Lock) ends the program as on the desktop, while a question
// waits, while the map runs and while the program is suspended: the logic stops and the page
// says that the program has ended and how to start it again.
import { answerQuestions, browserTest, fail, pageMessage, press } from './harness.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

await browserTest(async ({ open }) => {
    const cases = [
        { when: 'a question waits', keys: ['Control+Pause'] },
        { when: 'a question waits', keys: ['Control+ScrollLock'] },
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
        await press(page, ...keys);
        const said = await page.waitForFunction(() => {
            const message = document.getElementById('message');
            return !message.hidden && message.textContent;
        }, null, { timeout: 5000 }).then((handle) => handle.jsonValue()).catch(() => null);
        if (!said || !/has ended/.test(said) || !/reload/.test(said)) {
            fail(`${when}: after ${keys.join(', ')} the page says '${said}'`);
        }
        const hidden = await page.$eval('#canvas', (canvas) => canvas.offsetParent === null);
        if (!hidden) {
            fail(`${when}: the canvas is still shown after the end`);
        }
        console.log(`${when}, ${keys.join(', ')}: '${said}'`);
        // Reloading starts the program again.
        await page.getByRole('link', { name: 'reload the page' }).click();
        await page.waitForFunction(() => document.getElementById('canvas').height === 480 &&
            document.getElementById('message').hidden, null, { timeout: 10000 });
        await context.close();
    }
});
