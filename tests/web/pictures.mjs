// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The rules for comparing the page's canvas with climate-snapshot's pictures, as every front
// end's tests hold them. A picture is { width, height, rgb }, three bytes a pixel. Each check
// gives null when its statement holds and the reason when not; none can hold for a blank or
// half-drawn canvas where the expected picture is drawn.
import { readFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { PNG } from 'pngjs';

// The console font of the system, not the program's own table, to read text back.
const CONSOLE_FONT = '/usr/share/consolefonts/default8x16.psf.gz';

const STATUS_TOP = 27 * 16; // text row 28, where each map writes its status
const STATUS_BOTTOM = 28 * 16;
const PANEL_ROWS = [2, 3, 4, 5, 13, 14, 15, 16];
const PANEL_LEFT = (58 - 1) * 8;

// A PNG (a file's bytes, or climate-snapshot's picture) as RGB.
export function readPng(bytes) {
    const png = PNG.sync.read(bytes);
    const rgb = Buffer.alloc(png.width * png.height * 3);
    for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3) {
        png.data.copy(rgb, j, i, i + 3);
    }
    return { width: png.width, height: png.height, rgb };
}

const at = (image, x, y) => (y * image.width + x) * 3;
// A pixel's colour as one number, to compare.
export function pixel(image, x, y) {
    const i = at(image, x, y);
    return (image.rgb[i] << 16) | (image.rgb[i + 1] << 8) | image.rgb[i + 2];
}
const colour = (image, x, y) => `(${Array.from(image.rgb.subarray(at(image, x, y),
    at(image, x, y) + 3)).join(', ')})`;
const BLACK = 0x000000;
const WHITE = 0xffffff;

// A and B hold the same pixels; with Y0 Y1, of one width and the same in rows Y0..Y1-1.
export function same(a, b, y0 = 0, y1 = null) {
    if (a.width !== b.width) {
        return `widths differ: ${a.width} and ${b.width}`;
    }
    if (y1 === null && a.height !== b.height) {
        return `heights differ: ${a.height} and ${b.height}`;
    }
    const last = y1 === null ? a.height : y1;
    if (last > Math.min(a.height, b.height)) {
        return `rows up to ${last} wanted, heights ${a.height} and ${b.height}`;
    }
    const row = a.width * 3;
    if (a.rgb.compare(b.rgb, y0 * row, last * row, y0 * row, last * row) === 0) {
        return null;
    }
    return region(a, b, 0, y0, a.width, last);
}

// A and B hold the same pixels in columns X0..X1-1 of rows Y0..Y1-1.
export function region(a, b, x0, y0, x1, y1) {
    for (const image of [a, b]) {
        if (x1 > image.width || y1 > image.height) {
            return `region up to ${x1},${y1} wanted, picture is ${image.width}x${image.height}`;
        }
    }
    for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
            if (pixel(a, x, y) !== pixel(b, x, y)) {
                return `first difference at ${x},${y}: ${colour(a, x, y)} and ${colour(b, x, y)}`;
            }
        }
    }
    return null;
}

// A is not all of one colour.
export function drawn(a) {
    const first = pixel(a, 0, 0);
    for (let i = 0; i < a.rgb.length; i += 3) {
        if (((a.rgb[i] << 16) | (a.rgb[i + 1] << 8) | a.rgb[i + 2]) !== first) {
            return null;
        }
    }
    return `nothing but ${colour(a, 0, 0)}`;
}

// The pictures differ in exactly one 8x16 character cell, which WINDOW shows inverted (the
// waiting input cursor): white where SNAPSHOT is black and back.
export function cursor(window, snapshot) {
    if (window.width !== snapshot.width || window.height !== snapshot.height) {
        return `sizes differ: ${window.width}x${window.height} and ` +
            `${snapshot.width}x${snapshot.height}`;
    }
    const cells = new Set();
    for (let y = 0; y < window.height; ++y) {
        for (let x = 0; x < window.width; ++x) {
            if (pixel(window, x, y) !== pixel(snapshot, x, y)) {
                cells.add(`${Math.floor(x / 8)},${Math.floor(y / 16)}`);
            }
        }
    }
    if (cells.size !== 1) {
        return `${cells.size} cells differ (column, row from 0): ${[...cells].slice(0, 10)}`;
    }
    const [cx, cy] = [...cells][0].split(',').map(Number);
    for (let y = cy * 16; y < cy * 16 + 16; ++y) {
        for (let x = cx * 8; x < cx * 8 + 8; ++x) {
            const pair = [pixel(window, x, y), pixel(snapshot, x, y)].sort().join();
            if (pair !== [BLACK, WHITE].join()) {
                return `cell ${cx},${cy} is not the inverted cell: ${colour(window, x, y)} over ` +
                    `${colour(snapshot, x, y)}`;
            }
        }
    }
    return null;
}

let glyphs = null;
// The N characters from the text cell at ROW, COLUMN on (from 1), read as white on black; "?"
// for a cell that shows no character.
export function text(image, row, column, length) {
    if (!glyphs) {
        const font = gunzipSync(readFileSync(CONSOLE_FONT));
        glyphs = new Map();
        // Printable characters only, the blank first, so that an empty cell reads as a blank.
        for (let code = 126; code >= 32; --code) {
            glyphs.set(font.subarray(4 + code * 16, 4 + code * 16 + 16).toString('hex'),
                String.fromCharCode(code));
        }
    }
    let out = '';
    for (let c = column; c < column + length; ++c) {
        const shape = Buffer.alloc(16);
        let ok = true;
        for (let line = 0; line < 16 && ok; ++line) {
            for (let bit = 0; bit < 8; ++bit) {
                const got = pixel(image, (c - 1) * 8 + bit, (row - 1) * 16 + line);
                if (got === WHITE) {
                    shape[line] |= 0x80 >> bit;
                } else if (got !== BLACK) {
                    ok = false;
                    break;
                }
            }
        }
        out += (ok && glyphs.get(shape.toString('hex'))) || '?';
    }
    return out;
}

// The map's 100x100 boxes at map size 1: every box that WINDOW shows (its centre is not black)
// has SNAPSHOT's colour there (WINDOW's own, without one). { painted, prefix }: P boxes shown, the first K of them in row
// order without a gap; or { problem }.
export function boxes(window, snapshot = window) {
    let painted = 0;
    let prefix = 0;
    let gap = false;
    const wrong = [];
    for (let row = 1; row <= 100; ++row) {
        for (let column = 1; column <= 100; ++column) {
            const [x, y] = [4 * column + 7, 4 * row + 7];
            const shown = pixel(window, x, y);
            if (shown === BLACK) {
                gap = true;
                continue;
            }
            ++painted;
            prefix += !gap;
            if (shown !== pixel(snapshot, x, y)) {
                wrong.push(`column ${column} row ${row}: ${colour(window, x, y)}, not ` +
                    colour(snapshot, x, y));
            }
        }
    }
    if (wrong.length > 0) {
        return { problem: `${wrong.length} of ${painted} boxes shown in the wrong colour, first ` +
            wrong.slice(0, 3).join('; ') };
    }
    return { painted, prefix };
}

// The inner pixels of the map's boxes (pitch 4), which only their own cell paints, are the
// same in both, in the map area left of the panel and above the status line.
export function cells(window, snapshot, pitch = 4) {
    let compared = 0;
    const wrong = [];
    for (let row = 1; row <= 100; ++row) {
        for (let column = 1; column <= 100; ++column) {
            // A box covers pitch * column + 5 to pitch * column + pitch + 5; its first and last
            // rows and columns are shared with the neighbours, and the later box wins them.
            const [x0, y0] = [pitch * column + 6, pitch * row + 6];
            const [x1, y1] = [x0 + pitch - 2, y0 + pitch - 2];
            if (x1 >= 456 || y1 >= 432) {
                continue;
            }
            ++compared;
            const differs = region(window, snapshot, x0, y0, x1 + 1, y1 + 1);
            if (differs) {
                wrong.push(`column ${column} row ${row}: ${differs}`);
            }
        }
    }
    return wrong.length > 0 ? `${wrong.length} of ${compared} boxes differ, first ` +
        wrong.slice(0, 3).join('; ') : null;
}

// The centre pixels of the temperature map's 100x100 boxes that lie on screen, outside the
// panel and the status line (text printed there covers boxes, and boxes cover it).
function* boxCentres(scale) {
    const pitch = 4 * scale;
    for (let row = 1; row <= 100; ++row) {
        const y = pitch * row + 5 + Math.floor(pitch / 2);
        const textRow = Math.floor(y / 16) + 1;
        if (y >= 480 || (y >= STATUS_TOP && y < STATUS_BOTTOM)) {
            continue;
        }
        for (let column = 1; column <= 100; ++column) {
            const x = pitch * column + 5 + Math.floor(pitch / 2);
            if (x < 640 && !(PANEL_ROWS.includes(textRow) && x >= PANEL_LEFT)) {
                yield [column, row, x, y];
            }
        }
    }
}

// The centre pixel of every temperature-map box on screen is as in one of CANDIDATES (the
// first that fits): { index, said }; or { problem, differ }, DIFFER the centres that differ
// from the first candidate's.
export function centres(window, scale, candidates) {
    const reasons = [];
    let differ = null;
    for (const [index, candidate] of candidates.entries()) {
        let compared = 0;
        const wrong = [];
        for (const [column, row, x, y] of boxCentres(scale)) {
            ++compared;
            if (pixel(window, x, y) !== pixel(candidate, x, y)) {
                wrong.push([column, row, x, y]);
            }
        }
        if (wrong.length === 0) {
            return { index, said: `${compared} box centres as in ${candidate.name}` };
        }
        differ ??= wrong.length;
        const [column, row, x, y] = wrong[0];
        reasons.push(`${candidate.name}: ${wrong.length} of ${compared} box centres differ, the ` +
            `first of column ${column}, row ${row} at ${x},${y}: ${colour(window, x, y)} and ` +
            colour(candidate, x, y));
    }
    return { problem: reasons.join('; '), differ };
}

// What shows of a visited count on text row 28 partly covered by a box, as SHOWN reads it
// from column 2, or null when it is not that: every cell is a digit or a blank, or one that
// holds a colour of the map (text is white on black), and at least one is such a box.
export function countUnderBox(image, shown) {
    let covered = 0;
    for (const [offset, char] of [...shown].entries()) {
        if (char === '?') {
            const [x0, y0] = [(offset + 1) * 8, STATUS_TOP];
            let mapColour = false;
            for (let y = y0; y < y0 + 16; ++y) {
                for (let x = x0; x < x0 + 8; ++x) {
                    mapColour ||= ![BLACK, WHITE].includes(pixel(image, x, y));
                }
            }
            if (!mapColour) {
                return null;
            }
            ++covered;
        } else if (!/[0-9 ]/.test(char)) {
            return null;
        }
    }
    return covered > 0 ? `'${shown.trimEnd()}', ${covered} cells under the box` : null;
}

// The 640x480 picture that SCREEN shows scaled up by the largest whole factor, centred on
// black: every block of screen pixels that one picture pixel covers is of one colour, and
// the screen outside the picture is black. { image, where }, or { problem }.
export function shownOnScreen(screen, width = 640, height = 480) {
    const factor = Math.floor(Math.min(screen.width / width, screen.height / height));
    if (factor < 1) {
        return { problem: `the screen ${screen.width}x${screen.height} is smaller than the picture` };
    }
    const [shownWidth, shownHeight] = [width * factor, height * factor];
    const [left, top] = [Math.floor((screen.width - shownWidth) / 2),
        Math.floor((screen.height - shownHeight) / 2)];
    const where = `picture ${shownWidth}x${shownHeight} at ${left},${top}`;
    for (let sy = 0; sy < screen.height; ++sy) {
        for (let sx = 0; sx < screen.width; ++sx) {
            const inside = sx >= left && sx < left + shownWidth && sy >= top &&
                sy < top + shownHeight;
            if (!inside && pixel(screen, sx, sy) !== BLACK) {
                return { problem: `screen pixel ${sx},${sy} outside the ${where} is ` +
                    `${colour(screen, sx, sy)}, not black` };
            }
        }
    }
    const image = { width, height, rgb: Buffer.alloc(width * height * 3) };
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const [x0, y0] = [left + x * factor, top + y * factor];
            const shown = pixel(screen, x0, y0);
            for (let dy = 0; dy < factor; ++dy) {
                for (let dx = 0; dx < factor; ++dx) {
                    if (pixel(screen, x0 + dx, y0 + dy) !== shown) {
                        return { problem: `the ${where} is not sharp: the pixel ${x},${y} is ` +
                            'blended' };
                    }
                }
            }
            screen.rgb.copy(image.rgb, at(image, x, y), at(screen, x0, y0), at(screen, x0, y0) + 3);
        }
    }
    return { image, where };
}
