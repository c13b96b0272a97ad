// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// ESLint's recommended rules over the project's JavaScript (bash tools/check.sh lint). The page's
// script is a classic script in the browser; the tests, the benchmark and the docs' picture are
// Node modules whose functions passed to Playwright run in the page, so they see both.
import js from '@eslint/js';
import globals from 'globals';

export default [
    { ignores: ['build*/', 'dist/', 'node_modules/'] },
    js.configs.recommended,
    {
        files: ['web/**/*.js'],
        languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
    },
    {
        files: ['**/*.mjs'],
        languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
    },
];
