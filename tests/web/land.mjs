// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Keeping and sharing a map on the page. On a phone the answers are tapped on the keypad;
// after the fifth, "Link to this map" shows the page's address with #land=CODE and copies it.
// Opened in a fresh page, the link replays the land (the user's keys wait meanwhile): paused
// after any number of passes the canvas is climate-snapshot's --land CODE for those passes,
// and "Save picture" downloads climate-map-CODE.png, 640x480 in the 16 colours with the code in
// a text chunk, whose pixels are the same. Where the clipboard is refused the address is
// selected instead. A code that cannot be read is said above the screen, and the visit is a
// plain one.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserTest, fail, firstDifference, readCanvas, saveCanvas, snapshotPicture,
    untilCanvas, workFolder } from './harness.mjs';
import { pixel, readPng, text } from './pictures.mjs';

const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
    hasTouch: true };
const button = (page, name) => page.getByRole('button', { name, exact: true });

async function until(what, seconds, check) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const result = await check();
        if (result) {
            return result;
        }
        if (Date.now() >= deadline) {
            fail(`${what} within ${seconds} s`);
        }
        await pause(100);
    }
}

// The PNG's chunks, by type.
function pngChunks(bytes) {
    const chunks = {};
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        (chunks[type] ||= []).push(bytes.subarray(at + 8, at + 8 + length));
        at += 12 + length;
    }
    return chunks;
}

// The link the page offers, once it offers one.
async function offeredLink(page) {
    await until('no "Link to this map" after the fifth answer', 10,
        () => button(page, 'Link to this map').isVisible());
    return page.locator('#land-link').inputValue();
}

function codeOf(link, site) {
    const prefix = `${site.url}#land=`;
    if (!link.startsWith(prefix)) {
        fail(`the link ${link} is not the page's address with #land=`);
    }
    return link.slice(prefix.length);
}

// "Save picture" (or Ctrl+F10): the download's name and bytes.
async function savedPicture(page, save) {
    const [download] = await Promise.all([page.waitForEvent('download'), save()]);
    const path = join(workFolder(), download.suggestedFilename());
    await download.saveAs(path);
    return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

// The picture's format: 640x480, four bits a pixel from a palette of 16, the code in its text.
function checkPictureFile(picture, code) {
    if (picture.name !== `climate-map-${code}.png`) {
        fail(`the picture is named ${picture.name}, not climate-map-${code}.png`);
    }
    const chunks = pngChunks(picture.bytes);
    const header = chunks.IHDR[0];
    const shape = [header.readUInt32BE(0), header.readUInt32BE(4), header[8], header[9]];
    if (shape.join() !== '640,480,4,3') {
        fail(`the picture is ${shape.join()}, not 640x480 of 4-bit palette indices`);
    }
    if (chunks.PLTE[0].length !== 48) {
        fail(`the picture's palette holds ${chunks.PLTE[0].length / 3} colours, not 16`);
    }
    const texts = (chunks.tEXt || []).map((text) => text.toString('latin1'));
    if (!texts.includes(`land-code\0${code}`)) {
        fail(`the picture's texts are ${JSON.stringify(texts)}, without its land code`);
    }
}

// The status line's count, paused: with every box painted (the first reveal done) it names
// the passes run but for the reveals gone round: the pass after the 10000th of a reveal prints
// 10000, the k-th after that k - 1.
async function shownCount(page, name) {
    const shot = await saveCanvas(page, name);
    const count = Number(/^\d+/.exec(text(shot, 28, 2, 5).trim())?.[0]);
    if (!Number.isInteger(count)) {
        fail(`no count on the status line of ${name}.png`);
    }
    return count;
}

// The rows of text row 28, the status line, in an RGB picture 640 wide.
const statusRows = [27 * 16 * 640 * 3, 28 * 16 * 640 * 3];

// Paused, the canvas is climate-snapshot's page after the passes its count stands for (P, for
// one of the reveals gone round), or, when the pause fell inside pass P after its count was
// printed, the page after P - 1 passes with P's status line: every later step of a pass after
// the first reveal repaints what is there already, but for the box. Resolves with P, the
// picture expected and whether the pause fell between two passes.
async function pausedPasses(page, code) {
    await page.keyboard.press('Pause');
    await until('the canvas does not stand still after Pause', 10, async () => {
        const a = await readCanvas(page);
        await pause(300);
        return a.rgb.equals((await readCanvas(page)).rgb);
    });
    const count = await shownCount(page, 'paused');
    const canvas = await readCanvas(page);
    const page_ = async (passes) => readPng(readFileSync(await snapshotPicture(`passes-${passes}`,
        ['--land', code, '--passes', String(passes)])));
    for (let reveals = 1; reveals <= 100; ++reveals) {
        const passes = reveals * 10000 + 1 + (count === 10000 ? 0 : count);
        const after = await page_(passes);
        if (!firstDifference(canvas, after)) {
            return { passes, expected: after, between: true };
        }
        const inside = await page_(passes - 1);
        after.rgb.copy(inside.rgb, statusRows[0], statusRows[0], statusRows[1]);
        if (!firstDifference(canvas, inside)) {
            return { passes, expected: inside, between: false };
        }
    }
    return fail(`paused with the count ${count}, the canvas is no page of climate-snapshot's`);
}

await browserTest(async ({ site, open }) => {
    // On a phone, the answers tapped, Backspaces among them.
    const tapped = await open(phone);
    await tapped.context.grantPermissions(['clipboard-read', 'clipboard-write'],
        { origin: site.origin });
    if (await button(tapped.page, 'Link to this map').isVisible()) {
        fail('"Link to this map" is offered before the questions are answered');
    }
    for (const name of ['7', 'Enter', '1', '2', 'Backspace', 'Backspace', '0', 'Enter', '0',
        'Enter', '0', 'Enter', '1', 'Enter']) {
        await button(tapped.page, name).tap();
        await pause(60);
    }
    const link = await offeredLink(tapped.page);
    const code = codeOf(link, site);
    if (!/^v1-\d{9}-7_12rr0_0_0_1_$/.test(code)) {
        fail(`the code ${code} is not that of the keys tapped`);
    }
    const [frame, controls] = await Promise.all(['#frame', '#land'].map((selector) =>
        tapped.page.locator(selector).boundingBox()));
    const overlaps = controls.x < frame.x + frame.width && frame.x < controls.x + controls.width &&
        controls.y < frame.y + frame.height && frame.y < controls.y + controls.height;
    if (overlaps) {
        fail(`the land's controls ${JSON.stringify(controls)} cover the screen ` +
            JSON.stringify(frame));
    }
    await button(tapped.page, 'Link to this map').tap();
    const copied = await until('the link was not copied', 5, async () => {
        const text = await tapped.page.evaluate(() => navigator.clipboard.readText());
        return text === link && text;
    });
    console.log(`copied ${copied}`);

    // Opened in a fresh page: the same land, replayed; keys typed meanwhile change nothing.
    // The pace set at once (its keys are the front end's, which a replay lets through): 10,000
    // steps a second, so that the first reveal lasts a second at least.
    const replayed = await open({ path: `#land=${code}` });
    const { page } = replayed;
    await button(page, 'Slower').click();
    for (let i = 0; i < 5; ++i) {
        await page.keyboard.press('9');
    }
    if (await offeredLink(page) !== link) {
        fail(`the replay's link is ${await page.locator('#land-link').inputValue()}, not ${link}`);
    }
    // Paused once the first reveal is done (the count says how many have gone round since).
    if (await page.locator('#pace-text').textContent() !== '10,000 steps/s') {
        fail(`Slower made the pace ${await page.locator('#pace-text').textContent()}`);
    }
    await untilCanvas(page, 60, (shot) => {
        for (let row = 1; row <= 100; ++row) {
            for (let column = 1; column <= 100; ++column) {
                if (pixel(shot, 4 * column + 7, 4 * row + 7) === 0) {
                    return `the box of column ${column}, row ${row} is not painted yet`;
                }
            }
        }
        return null;
    }, { name: 'first-reveal', every: 250 });
    const { passes, expected, between } = await pausedPasses(page, code);
    console.log(`the replay, paused ${between ? 'after' : 'inside'} pass ${passes}: ` +
        `climate-snapshot --land ${code}`);

    const saved = await savedPicture(page, () => button(page, 'Save picture').click());
    checkPictureFile(saved, code);
    const savedDifference = firstDifference(readPng(saved.bytes), expected);
    if (savedDifference) {
        fail(`the saved picture is not climate-snapshot's --png: ${savedDifference}`);
    }
    const keyed = await savedPicture(page, () => page.keyboard.press('Control+F10'));
    checkPictureFile(keyed, code);
    if (firstDifference(readPng(keyed.bytes), expected)) {
        fail('Ctrl+F10 saved another picture than Save picture');
    }
    if (firstDifference(await readCanvas(page), expected)) {
        fail('saving the picture changed the canvas or ended the pause');
    }
    console.log(`saved ${saved.name}: ${saved.bytes.length} bytes`);

    // Without the clipboard the address is selected, for the user to copy.
    await page.evaluate(() => Object.defineProperty(navigator, 'clipboard', { value: undefined }));
    await button(page, 'Link to this map').click();
    const selected = await page.evaluate(() => {
        const field = document.getElementById('land-link');
        return document.activeElement === field && field.selectionStart === 0 &&
            field.selectionEnd === field.value.length && field.value;
    });
    if (selected !== link) {
        fail(`without the clipboard the address was not selected: ${selected}`);
    }

    // Codes that cannot be read: said above the screen, and a plain visit.
    for (const [bad, says] of [['v9-120000000-7_', "version '9' is not known"],
        ['v1-120000000-7i_', "'i' at key 2"], ['', 'empty']]) {
        const visit = await open({ path: `#land=${bad}` });
        const notice = visit.page.locator('#notice');
        await until(`no notice for #land=${bad}`, 10, () => notice.isVisible());
        const text = await notice.textContent();
        if (!text.includes(says)) {
            fail(`the notice for #land=${bad} says '${text}', not '${says}'`);
        }
        const [noticeBox, screenBox] = await Promise.all([notice.boundingBox(),
            visit.page.locator('#frame').boundingBox()]);
        if (noticeBox.y + noticeBox.height > screenBox.y) {
            fail(`the notice ${JSON.stringify(noticeBox)} is not above the screen ` +
                JSON.stringify(screenBox));
        }
        for (const answer of ['7', '0', '0', '0', '1']) {
            await visit.page.keyboard.press(answer);
            await visit.page.keyboard.press('Enter');
            await pause(30);
        }
        const plain = codeOf(await offeredLink(visit.page), site);
        if (!/^v1-\d{9}-7_0_0_0_1_$/.test(plain)) {
            fail(`after #land=${bad} the keys typed made ${plain}`);
        }
        await visit.context.close();
    }
});
