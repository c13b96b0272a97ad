// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// ESLint's recommended rules over the project's JavaScript (bash tools/check.sh lint). The page's
// script is a few ES modules in the browser, its messages and its service worker classic
// scripts; the tests, the benchmark and the docs' picture are Node modules whose functions
// passed to Playwright run in the page, so they see both.
import js from '@eslint/js';
import globals from 'globals';

export default [
    { ignores: ['build*/', 'dist/', 'node_modules/'] },
    js.configs.recommended,
    {
        files: ['web/**/*.js'],
        languageOptions: { sourceType: 'module', globals: { ...globals.browser } },
    },
    {
        files: ['web/messages.js', 'web/service-worker.js'],
        languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
    },
    {
        files: ['**/*.mjs'],
        languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
    },
];
