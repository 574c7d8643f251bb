#!/usr/bin/env python3
"""Writes the seed files of the fuzz corpora (tests/fuzz/corpus/<target>/seed-*).

The seeds are small models and images written here by hand: a skinned, animated .x in text,
the same in binary (32- and 64-bit floats) and compressed (bzip, tzip), .mqo documents with the
chunks the reader knows and skips, and tiny TGA, PNG and BMP images. The one JPEG seed,
image/seed-rgb8x6.jpg (an 8 x 6 gradient at quality 80), was written once with stb_image_write's
stbi_write_jpg, since there is no JPEG encoder here. Run it from anywhere;
inputs the fuzzers found (crash-*, named by what they once broke) sit beside the seeds and are
not touched.
"""
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

SKINNED_X = """xof 0303txt 0032
// A two-bone leg: a box skinned to Hips and Knee, two materials, one animation set with
// rotation, scale, position and matrix keys.
template Dummy {
 <11111111-2222-3333-4444-555555555555>
 DWORD count;
 array FLOAT values[count];
}
Header { 1; 0; 1; }
AnimTicksPerSecond { 4800; }
Material Red { 1.0;0.0;0.0;1.0;; 8.0; 0.5;0.5;0.5;; 0.0;0.0;0.0;;
 TextureFilename { "skin.tga"; }
}
Frame Root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Frame Hips {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,90,0,1;; }
  Frame Knee {
   FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-45,0,1;; }
  }
 }
 Mesh Leg {
  8;
  -10;0;-10;, 10;0;-10;, 10;0;10;, -10;0;10;,
  -10;90;-10;, 10;90;-10;, 10;90;10;, -10;90;10;;
  7;
  4;0,1,2,3;, 4;7,6,5,4;, 3;0,4,5;, 3;0,5,1;, 4;1,5,6,2;, 4;2,6,7,3;, 5;3,7,4,0,3;;
  MeshNormals {
   2; 0;-1;0;, 0;1;0;;
   7; 3;0,0,0;, 3;1,1,1;, 3;0,0,0;, 3;0,0,0;, 3;1,1,1;, 3;1,1,1;, 3;0,0,0;;
  }
  MeshTextureCoords { 8; 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;, 0;1;; }
  MeshVertexColors { 2; 0;1;1;1;1;;, 5;0.5;0.5;0.5;1;;; }
  MeshMaterialList {
   2; 7; 0,0,1,1,0,1,0;;
   { Red }
   Material Blue { 0.0;0.0;1.0;0.5;; 2.0; 0;0;0;; 0.1;0.1;0.1;; }
  }
  XSkinMeshHeader { 2; 4; 2; }
  SkinWeights { "Hips"; 4; 4,5,6,7; 1.0,1.0,0.6,0.6;
   1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-90,0,1;; }
  SkinWeights { "Knee"; 4; 0,1,2,3; 1.0,1.0,0.4,0.4;
   1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-45,0,1;; }
 }
}
AnimationSet Bend {
 Animation {
  { Hips }
  AnimationKey { 0; 2; 0;4;1,0,0,0;;, 4800;4;0.7071,0.7071,0,0;;; }
  AnimationKey { 1; 2; 0;3;1,1,1;;, 4800;3;1,2,1;;; }
  AnimationKey { 2; 2; 0;3;0,90,0;;, 4800;3;0,90,50;;; }
  AnimationOptions { 1; 0; }
 }
 Animation {
  AnimationKey { 4; 1; 2400;16;1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-40,0,1;;; }
  { Knee }
 }
}
AnimationSet Still {
 Animation { { Root } AnimationKey { 3; 1; 0;16;1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;; } }
}
"""

TINY_X = """xof 0302txt 0064
# A frameless mesh with a quad and a hexagon, and names with odd characters.
Mesh left-over_Mesh {
 6; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;, 2;1;0;;
 2; 4;0,1,2,3;, 6;1,4,5,2,3,0;;
}
Frame {
 Frame Child_1 { FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 1,2,3,1;; } }
}
"""

MQO_BASIC = """Metasequoia Document\r
Format Text Ver 1.1\r
\r
Scene {\r
\tpos 0.0000 0.0000 1500.0000\r
\tlookat 0.0000 0.0000 0.0000\r
\tdirlights 1 {\r
\t\tlight {\r
\t\t\tdir 0.408 0.408 0.816\r
\t\t}\r
\t}\r
}\r
Material 2 {\r
\t"floor" shader(3) vcol(1) col(0.800 0.800 0.800 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) power(5.00) tex("floor.tga")\r
\t"glass" col(0.2 0.4 1.0 0.5) dif(1.0) amb(0.2) emi(0.1) spc(0.9) power(30)\r
}\r
MaterialEx2 {\r
\tmaterial 0 { shadertype \"hlsl\" { nested 1 } }\r
}\r
Object "ground" {\r
\tdepth 0\r
\tvisible 15\r
\tshading 1\r
\tfacet 59.5\r
\tscale 1.0 1.0 1.0\r
\trotation 0.0 0.0 0.0\r
\ttranslation 0.0 0.0 0.0\r
\tvertex 6 {\r
\t\t-500.0 0.0 -500.0\r
\t\t500.0 0.0 -500.0\r
\t\t500.0 0.0 500.0\r
\t\t-500.0 0.0 500.0\r
\t\t0.0 300.0 0.0\r
\t\t0.0 300.0 0.0\r
\t}\r
\tface 4 {\r
\t\t4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)\r
\t\t3 V(0 4 1) M(1) COL(4294967295 4278190335 4278255360)\r
\t\t2 V(2 3)\r
\t\t5 V(1 2 5 4 4) M(0)\r
\t}\r
}\r
Object "ledge"{\r
\tdepth 1\r
\tmirror 1\r
\tmirror_axis 1\r
\tvertex 4 {\r
\t\t100 200 0\r
\t\t300 200 0\r
\t\t300 200 200\r
\t\t100 200 200\r
\t}\r
\tface 1 {\r
\t\t4 V(0 1 2 3) M(0)\r
\t}\r
}\r
Object "bridge" {\r
\tdepth 0\r
\tmirror 2\r
\tmirror_axis 5\r
\tvertex 3 {\r
\t\t50 0 0\r
\t\t200 0 0\r
\t\t200 0 150\r
\t}\r
\tface 1 {\r
\t\t3 V(0 1 2)\r
\t}\r
}\r
Thumbnail 2 2 24 rgb raw {\r
\t000000000000\r
\t000000000000\r
}\r
Eof\r
"""

MQO_HIDDEN = """Metasequoia Document
Format Text Ver 1.0

Material 1 {
	"m" col(1 1 1 1)
}
Object "hidden" {
	depth 0
	visible 0
	vertex 3 {
		0 0 0
		1 0 0
		0 0 1
	}
	face 1 {
		3 V(0 1 2) M(0)
	}
}
Object "child" {
	depth 1
	vertex 4 {
		0 0 0
		10 0 0
		10 10 0
		0 10 0
	}
	face 2 {
		3 V(0 1 2) M(3)
		3 V(0 2 3)
	}
}
Eof
"""


def mqo_bvertex():
    """An object whose vertices are raw little-endian floats (BVertex)."""
    points = [(0.0, 0.0, 0.0), (100.0, 0.0, 0.0), (100.0, 0.0, 100.0), (0.0, 50.0, 100.0)]
    raw = b"".join(struct.pack("<3f", *p) for p in points)
    head = ("Metasequoia Document\r\nFormat Text Ver 1.0\r\n\r\nObject \"raw\" {\r\n"
            "\tdepth 0\r\n\tBVertex %d {\r\n\t\tVector %d [%d]\r\n" % (
                len(points), len(points), len(raw))).encode()
    tail = b"\r\n\t}\r\n\tface 2 {\r\n\t\t3 V(0 1 2)\r\n\t\t3 V(0 2 3)\r\n\t}\r\n}\r\nEof\r\n"
    return head + raw + tail


# --- binary .x -------------------------------------------------------------------------

TOKEN = re.compile(r'//[^\n]*|#[^\n]*|"[^"]*"|<[^>]*>|[{},;]|[^\s{},;"<]+')
NUMBER = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$")
INTEGER = re.compile(r"^[+-]?\d+$")


def to_binary(text, doubles):
    """Re-encodes a text .x file as binary: names, strings, GUIDs, braces, and each run of
    numbers as one integer or float list (separators inside a run are dropped)."""
    body = text.split("\n", 1)[1]
    out = bytearray(b"xof 0303bin " + (b"0064" if doubles else b"0032"))
    run = []

    def flush():
        if not run:
            return
        if all(INTEGER.match(n) and int(n) >= 0 for n in run):
            out.extend(struct.pack("<HI", 6, len(run)))
            for n in run:
                out.extend(struct.pack("<I", int(n)))
        else:
            out.extend(struct.pack("<HI", 7, len(run)))
            for n in run:
                out.extend(struct.pack("<d" if doubles else "<f", float(n)))
        run.clear()

    for tok in TOKEN.findall(body):
        if tok.startswith("//") or tok.startswith("#"):
            continue
        if NUMBER.match(tok):
            run.append(tok)
            continue
        if tok in (",", ";"):
            if not run:
                out.extend(struct.pack("<H", 19 if tok == "," else 20))
            continue
        flush()
        if tok == "{":
            out.extend(struct.pack("<H", 10))
        elif tok == "}":
            out.extend(struct.pack("<H", 11))
        elif tok.startswith('"'):
            s = tok[1:-1].encode("latin-1")
            out.extend(struct.pack("<HI", 2, len(s)) + s + struct.pack("<H", 20))
        elif tok.startswith("<"):
            out.extend(struct.pack("<H", 5) + bytes(16))
        elif tok == "template":
            out.extend(struct.pack("<H", 31))
        else:
            s = tok.encode("latin-1")
            out.extend(struct.pack("<HI", 1, len(s)) + s)
    flush()
    return bytes(out)


def compress(plain, fmt, block):
    """The compressed form of a .x file: u32 total size, then blocks of raw deflate data from
    one stream, each with its uncompressed and compressed sizes and the "CK" mark."""
    header, body = plain[:16], plain[16:]
    out = bytearray(header[:8] + fmt + header[12:16])
    out.extend(struct.pack("<I", len(plain)))
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    for start in range(0, len(body), block):
        piece = body[start:start + block]
        data = deflate.compress(piece) + deflate.flush(zlib.Z_SYNC_FLUSH)
        if start + block >= len(body):
            data += deflate.flush(zlib.Z_FINISH)
        out.extend(struct.pack("<HH", len(piece), len(data) + 2) + b"CK" + data)
    return bytes(out)


# --- images ----------------------------------------------------------------------------

def tga(width, height, bpp, pixels, rle=False, gray=False, origin_top=False):
    kind = (3 if gray else 2) + (8 if rle else 0)
    desc = (8 if bpp == 32 else 0) | (0x20 if origin_top else 0)
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, kind, 0, 0, 0, 0, 0, width, height, bpp, desc)
    size = bpp // 8
    if not rle:
        return head + b"".join(pixels)
    body = bytearray()
    i = 0
    while i < len(pixels):
        j = i
        while j + 1 < len(pixels) and pixels[j + 1] == pixels[i] and j - i < 127:
            j += 1
        if j > i:
            body.append(0x80 | (j - i))
            body.extend(pixels[i])
            i = j + 1
        else:
            body.append(0)
            body.extend(pixels[i])
            i += 1
    assert all(len(p) == size for p in pixels)
    return head + bytes(body)


def png(width, height, rows, color_type, bit_depth=8, palette=None):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\x00" + r for r in rows)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth,
                                                          color_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", palette)
    return out + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def bmp(width, height, rows):
    stride = (width * 3 + 3) & ~3
    data = b"".join(r + bytes(stride - len(r)) for r in rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(data), 0, 0, 14 + len(info)) + info + data


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def main():
    write("xtext", "seed-skinned.x", SKINNED_X)
    write("xtext", "seed-tiny.x", TINY_X)

    skinned32 = to_binary(SKINNED_X, False)
    write("xbinary", "seed-skinned-bin32.x", skinned32)
    write("xbinary", "seed-skinned-bin64.x", to_binary(SKINNED_X, True))
    write("xbinary", "seed-tiny-bin32.x", to_binary(TINY_X, False))
    write("xbinary", "seed-skinned-bzip.x", compress(skinned32, b"bzip", 300))
    write("xbinary", "seed-skinned-tzip.x", compress(SKINNED_X.encode(), b"tzip", 500))

    write("mqo", "seed-basic.mqo", MQO_BASIC)
    write("mqo", "seed-hidden.mqo", MQO_HIDDEN)
    write("mqo", "seed-bvertex.mqo", mqo_bvertex())

    blob = [bytes((0, 0, 0, 0)), bytes((40, 40, 40, 128)), bytes((40, 40, 40, 128)),
            bytes((0, 0, 0, 0))] * 4
    write("image", "seed-rgba32.tga", tga(4, 4, 32, blob, origin_top=True))
    write("image", "seed-rle24.tga", tga(5, 2, 24, [bytes((9, 8, 7))] * 6 + [bytes((1, 2, 3))] * 4,
                                         rle=True))
    write("image", "seed-gray8.tga", tga(3, 3, 8, [bytes((v,)) for v in range(0, 255, 29)],
                                         gray=True))
    write("image", "seed-rgba.png", png(2, 2, [bytes((255, 0, 0, 255, 0, 255, 0, 128))] * 2, 6))
    write("image", "seed-palette.png", png(4, 1, [bytes((0x1b,))], 3, bit_depth=2,
                                           palette=bytes((0, 0, 0, 255, 255, 255, 255, 0, 0,
                                                          0, 0, 255))))
    write("image", "seed-rgb24.bmp", bmp(3, 2, [bytes(range(9)), bytes(range(9, 18))]))


if __name__ == "__main__":
    main()
