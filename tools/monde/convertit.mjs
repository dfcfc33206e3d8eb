// Turns the Natural Earth outlines of the npm package world-atlas into
// data/monde.bin, the map of the locating window.
//
//   mkdir /tmp/atlas && cd /tmp/atlas && npm install world-atlas@2.0.2
//   node tools/monde/convertit.mjs /tmp/atlas/node_modules/world-atlas/countries-50m.json data/monde.bin
//
// countries-50m.json holds the countries and the land merged from them on one
// set of arcs, so the borders end exactly on the coasts. No npm dependency:
// TopoJSON arcs are quantized points, each but the first a delta from the one
// before, which the file keeps as they are.
//
// Format of monde.bin (little-endian):
//   8 bytes   "VELMONDE"
//   u32       version, 1
//   4 x f64   scale of longitude, scale of latitude, longitude and latitude of
//             the quantized origin: degrees = origin + scale * q
//   u32       number of shapes
//   per shape u8 kind (0: a land ring, closed, land on its left seen from
//             outside the globe; 1: a border between two countries, open),
//             u32 number of points (2 or more), then per point the deltas of
//             q (longitude, then latitude) from the point before (from 0 for
//             the first), each zigzag-encoded as an unsigned LEB128 varint.
// A land ring's outline is the coastline, save where it follows the 180°
// meridian or the South Pole: those cuts close Antarctica and the islands
// that the date line splits, and the reader leaves them out of the coast.

import { readFileSync, writeFileSync } from "node:fs";

const [source, cible] = process.argv.slice(2);
if (!source || !cible) {
    console.error("usage: node convertit.mjs countries-50m.json monde.bin");
    process.exit(2);
}
const topo = JSON.parse(readFileSync(source, "utf8"));
if (!topo.transform)
    throw new Error("a quantized topology is expected");

// Absolute quantized points of each arc.
const arcs = topo.arcs.map((arc) => {
    let x = 0, y = 0;
    return arc.map(([dx, dy]) => [(x += dx), (y += dy)]);
});

// An arc index i >= 0 reads forwards, ~i backwards; consecutive arcs of a
// ring share their end point, which is kept once.
function anneau(indices) {
    const points = [];
    for (const i of indices) {
        const arc = i >= 0 ? arcs[i] : arcs[~i].slice().reverse();
        points.push(...(points.length ? arc.slice(1) : arc));
    }
    return points;
}

// Twice the signed area in the plane of longitude and latitude: positive when
// the ring turns anticlockwise, seen from outside the globe with north up.
function aire(points) {
    let s = 0;
    for (let k = 0; k + 1 < points.length; ++k)
        s += points[k][0] * points[k + 1][1] - points[k + 1][0] * points[k][1];
    return s;
}

function polygones(geometrie) {
    if (geometrie.type === "Polygon")
        return [geometrie.arcs];
    if (geometrie.type === "MultiPolygon")
        return geometrie.arcs;
    return [];
}

const formes = [];
for (const g of topo.objects.land.geometries)
    for (const polygone of polygones(g))
        polygone.forEach((indices, k) => {
            const points = anneau(indices);
            // The first ring is the outside (land on its left), the others holes.
            if ((aire(points) > 0) !== (k === 0))
                points.reverse();
            formes.push({ genre: 0, points });
        });

// A border is an arc that two different countries share.
const paysDeArc = new Map();
topo.objects.countries.geometries.forEach((g, pays) => {
    for (const polygone of polygones(g))
        for (const indices of polygone)
            for (const i of indices) {
                const a = i >= 0 ? i : ~i;
                if (!paysDeArc.has(a))
                    paysDeArc.set(a, new Set());
                paysDeArc.get(a).add(pays);
            }
});
for (const [a, pays] of paysDeArc)
    if (pays.size > 1)
        formes.push({ genre: 1, points: arcs[a] });

const octets = [];
const u8 = (v) => octets.push(v & 0xff);
const u32 = (v) => { for (let k = 0; k < 4; ++k) u8(v >>> (8 * k)); };
const f64 = (v) => { const b = Buffer.alloc(8); b.writeDoubleLE(v); octets.push(...b); };
const varint = (v) => {
    let z = v >= 0 ? 2 * v : -2 * v - 1;
    while (z >= 0x80) { u8((z % 0x80) | 0x80); z = Math.floor(z / 0x80); }
    u8(z);
};

for (const c of "VELMONDE")
    u8(c.charCodeAt(0));
u32(1);
const { scale, translate } = topo.transform;
[scale[0], scale[1], translate[0], translate[1]].forEach(f64);
u32(formes.length);
let total = 0;
for (const { genre, points } of formes) {
    u8(genre);
    u32(points.length);
    let px = 0, py = 0;
    for (const [x, y] of points) {
        varint(x - px);
        varint(y - py);
        px = x;
        py = y;
    }
    total += points.length;
}
writeFileSync(cible, Buffer.from(octets));
console.log(`${formes.length} shapes, ${total} points, ${octets.length} bytes`);
