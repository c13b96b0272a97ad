// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The server of tools/dev.sh web, on the browser folder as `cmake --install` lays it out: the
// files of browser-files.txt and nothing of the build folder, each with its type; the address
// said only once the server listens; a port in use ends a second server with one line naming
// the port and the option; Ctrl+C ends it without a trace.
import { execFileSync, spawn } from 'node:child_process';
import { readdirSync, readFileSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { fail, setting, workFolder } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const script = join(here, '..', '..', 'tools', 'serve_folder.py');
const build = setting('CLIMATE_WEB_DIR');
const site = join(workFolder(), 'site');
rmSync(site, { recursive: true, force: true });
execFileSync('cmake', ['--install', build, '--prefix', site], { stdio: 'ignore' });

const listed = readFileSync(join(build, 'browser-files.txt'), 'utf8').split('\n').filter(Boolean);
const installed = readdirSync(site).sort();
if (installed.join(' ') !== [...listed].sort().join(' ')) {
    fail(`installed ${installed.join(' ')}, listed ${listed.join(' ')}`);
}

// Starts a server on `port`; resolves with it, its first line of output and its errors once it
// has said where it listens or has ended.
function serve(port) {
    return new Promise((done) => {
        const server = spawn('python3', [script, site, String(port)], { stdio: 'pipe' });
        const said = { server, out: '', err: '', status: null };
        server.stdout.on('data', (data) => {
            said.out += data;
            if (said.out.includes('\n')) {
                done(said);
            }
        });
        server.stderr.on('data', (data) => { said.err += data; });
        server.on('exit', (status) => {
            said.status = status;
            done(said);
        });
    });
}

const first = await serve(0);
const address = /on (http:\/\/127\.0\.0\.1:(\d+)\/) /.exec(first.out);
if (!address) {
    fail(`the server said '${first.out}' (${first.err})`);
}
const [, origin, port] = address;
const types = {
    'index.html': /^text\/html/, 'index.js': /^text\/javascript/, 'index.css': /^text\/css/,
    'icon.png': /^image\/png$/, 'climate-map.js': /^text\/javascript/,
    'climate-map.wasm': /^application\/wasm$/,
};
for (const file of listed) {
    // Asked for at once: the address is said once the server listens.
    const response = await fetch(origin + file);
    const type = response.headers.get('content-type') || '';
    if (response.status !== 200 || !(types[file] || /./).test(type)) {
        fail(`${file}: ${response.status} ${type}`);
    }
}
for (const path of ['', 'CMakeCache.txt', 'build.ninja', 'browser-files.txt', 'error-demo/']) {
    const response = await fetch(origin + path);
    const wanted = path === '' ? 200 : 404;
    if (response.status !== wanted) {
        fail(`/${path} answered ${response.status}, not ${wanted}`);
    }
}
console.log(`served on port ${port}: the ${listed.length} files of the folder, nothing else`);

const second = await serve(port);
const lines = second.err.trim().split('\n');
if (second.status !== 1 || lines.length !== 1 || !lines[0].includes(`port ${port}`) ||
    !lines[0].includes('--port') || second.out !== '') {
    fail(`a second server on port ${port}: status ${second.status}, said '${second.out}' ` +
        `and '${second.err}'`);
}
console.log(`a second server on port ${port}: '${lines[0]}'`);

const ended = new Promise((done) => first.server.on('exit', done));
first.server.kill('SIGINT');
await ended;
if (first.status !== 0 || /Traceback/.test(first.err)) {
    fail(`after Ctrl+C: status ${first.status}, ${first.err}`);
}
console.log('Ctrl+C: ended quietly');
console.log('PASS');
