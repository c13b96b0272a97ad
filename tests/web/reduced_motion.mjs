// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Where the reader asks for less motion the map starts at 100 steps a second, and the page says
// so beside the pace; Faster still reaches full speed. Without the wish it starts at full speed.
import { browserTest, fail } from './harness.mjs';

const paceText = (page) => page.locator('#pace-text').textContent();

await browserTest(async ({ site, browser }) => {
    for (const [wish, expected] of [['reduce', '100 steps/s (reduced motion)'],
        ['no-preference', 'full speed']]) {
        const context = await browser.newContext({ reducedMotion: wish });
        const page = await context.newPage();
        await page.goto(site.url);
        await page.waitForFunction(() => document.getElementById('canvas').height === 480, null,
            { timeout: 15000 });
        await page.waitForFunction((text) =>
            document.getElementById('pace-text').textContent === text, expected,
        { timeout: 5000 }).catch(async () =>
            fail(`with reduced motion '${wish}' the pace is '${await paceText(page)}', not ` +
                `'${expected}'`));
        if (wish === 'reduce') {
            const faster = page.getByRole('button', { name: 'Faster', exact: true });
            const seen = [];
            for (let n = 0; n < 8 && (await paceText(page)) !== 'full speed'; ++n) {
                const before = await paceText(page);
                await faster.click();
                await page.waitForFunction((text) =>
                    document.getElementById('pace-text').textContent !== text, before,
                { timeout: 5000 }).catch(() => {});
                seen.push(await paceText(page));
            }
            if ((await paceText(page)) !== 'full speed') {
                fail(`Faster went ${seen.join(', ')} and not to full speed`);
            }
            console.log(`reduced motion: ${expected}, then Faster: ${seen.join(', ')}`);
        } else {
            console.log(`without the wish: ${expected}`);
        }
        await context.close();
    }
});
