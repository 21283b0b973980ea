// Where a window goes for a frame it cannot take: against the target's own edge or corner, inside
// its monitor's free area.
// SPDX-License-Identifier: MIT
/* exported placedFor, monitorOf */

// Where a length goes along one axis: a target nearer the far edge of its area keeps that edge, a
// target centred in its area keeps its centre, any other its start; never outside the area, and a
// length larger than the area starts where the area does.
function placedAlong(start, span, size, areaStart, areaSpan) {
    const before = start - areaStart, after = areaStart + areaSpan - (start + span);
    let at = start;
    if (Math.abs(before - after) <= 1) {
        if (before > 1)
            at = start + Math.trunc((span - size) / 2);
    } else if (after < before) {
        at = start + span - size;
    }
    if (size > areaSpan)
        return areaStart;
    return Math.min(Math.max(at, areaStart), areaStart + areaSpan - size);
}

// The frame of a window of this size for TARGET inside AREA.
function placedFor(target, width, height, area) {
    return {
        x: placedAlong(target.x, target.width, width, area.x, area.width),
        y: placedAlong(target.y, target.height, height, area.y, area.height),
        width, height,
    };
}

// The index of the monitor holding a rectangle's centre, else of the one nearest it.
function monitorOf(rect, monitors) {
    const cx = rect.x + Math.trunc(rect.width / 2), cy = rect.y + Math.trunc(rect.height / 2);
    const distance = m => {
        const dx = Math.max(m.x - cx, 0, cx - (m.x + m.width - 1));
        const dy = Math.max(m.y - cy, 0, cy - (m.y + m.height - 1));
        return dx * dx + dy * dy;
    };
    let best = 0;
    monitors.forEach((m, i) => {
        if (distance(m) < distance(monitors[best]))
            best = i;
    });
    return best;
}
