// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// A scenario of tests/scenarios/scenarios.txt in the browser build:
//   node scenario.mjs NAME [CASE...]
import { browserTest, runScenario } from './harness.mjs';

const [name, ...cases] = process.argv.slice(2);
await browserTest(({ open }) => runScenario(open, name, cases));
