// Where the GNOME agent puts a window that cannot take a target's frame, case by case: the agent's
// own placement.js, run in a context of its own as the extension runs it.
// SPDX-License-Identifier: MIT
import { readFileSync } from 'node:fs';
import { runInNewContext } from 'node:vm';

const source = readFileSync(new URL('../../../agents/gnome-shell/placement.js', import.meta.url), 'utf8');
const agent = {};
runInNewContext(`${source}\nthis.placedFor = placedFor; this.monitorOf = monitorOf;`, agent);

const area = { x: 0, y: 32, width: 1280, height: 768 };
const rect = (x, y, width, height) => ({ x, y, width, height });
const placements = [
    // what, target, the window's size, where it goes
    ['a left half keeps the left edge', rect(0, 32, 640, 768), [900, 768], rect(0, 32, 900, 768)],
    ['a right half keeps the right edge', rect(640, 32, 640, 768), [900, 768], rect(380, 32, 900, 768)],
    ['a bottom half keeps the bottom edge', rect(0, 416, 1280, 384), [1280, 600], rect(0, 200, 1280, 600)],
    ['a bottom-right quarter keeps its corner', rect(640, 416, 640, 384), [500, 400], rect(780, 400, 500, 400)],
    ['a centred target keeps its centre', rect(320, 224, 640, 384), [500, 400], rect(390, 216, 500, 400)],
    ['a smaller window at a left half stays at the start', rect(0, 32, 640, 768), [500, 400], rect(0, 32, 500, 400)],
    ['a window larger than the area starts where it does', rect(0, 32, 640, 768), [1400, 900], rect(0, 32, 1400, 900)],
    ['never outside the area', rect(900, 32, 380, 768), [900, 768], rect(380, 32, 900, 768)],
];
const monitors = [rect(0, 0, 1280, 800), rect(1280, 0, 1024, 768)];
const holders = [
    ['inside the first', rect(100, 100, 200, 200), 0],
    ['inside the second', rect(1300, 100, 200, 200), 1],
    ['its centre on the second', rect(1100, 100, 600, 200), 1],
    ['beyond both, nearest the second', rect(2400, 900, 100, 100), 1],
];

let failed = 0;
for (const [what, target, [width, height], want] of placements) {
    const got = agent.placedFor(target, width, height, area);
    if (JSON.stringify(got) !== JSON.stringify(want)) {
        console.error(`FAIL: ${what}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
        failed++;
    }
}
for (const [what, target, want] of holders) {
    const got = agent.monitorOf(target, monitors);
    if (got !== want) {
        console.error(`FAIL: the monitor of a window ${what}: ${got}, not ${want}`);
        failed++;
    }
}
process.exit(failed ? 1 : 0);
