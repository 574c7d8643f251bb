#!/usr/bin/env python3
"""Prints the series coefficients of the float sine, cosine and arc sine (sin_cos.cpp, acos.cpp).

Each is the polynomial in z = r^2 through the Chebyshev points of its interval that matches
the remainder of the function after its first terms (nearly the best polynomial of its
degree), worked in 60 digits with mpmath (Debian python3-mpmath) and rounded to double:
  sine    (sin r - r) / r^3          for r up to a little over pi/4   4 coefficients
  cosine  (cos r - 1 + r^2/2) / r^4  for r up to a little over pi/4   4 coefficients
  arcsine (asin r - r) / r^3         for r up to 1/2                  8 coefficients
It also prints how far each rounded polynomial leaves the function, relative to its value.
"""
from mpmath import mp, mpf, sin, cos, asin, sqrt, chebyfit, pi, log

mp.dps = 60
QUARTER = (pi / 4 + mpf("1e-6")) ** 2


def sine(z):
    r = sqrt(z)
    return mpf(-1) / 6 if z == 0 else (sin(r) - r) / (z * r)


def cosine(z):
    return mpf(1) / 24 if z == 0 else (cos(sqrt(z)) - 1 + z / 2) / (z * z)


def arcsine(z):
    r = sqrt(z)
    return mpf(1) / 6 if z == 0 else (asin(r) - r) / (z * r)


def fit(name, g, top, n, weight):
    poly = chebyfit(g, [0, top], n)
    coeffs = [float(p) for p in reversed(poly)]  # lowest power first
    worst = mpf(0)
    for i in range(1, 1000):
        z = top * i / 1000
        p = mpf(0)
        for c in reversed(coeffs):
            p = p * z + mpf(c)
        worst = max(worst, abs((p - g(z)) * weight(z)))
    print(f"// {name}: within 2^{float(log(worst, 2)):.1f} of the function")
    print("{" + ", ".join(c.hex() for c in coeffs) + "}")


fit("sine", sine, QUARTER, 4, lambda z: z * sqrt(z) / sin(sqrt(z)))
fit("cosine", cosine, QUARTER, 4, lambda z: z * z / cos(sqrt(z)))
fit("arcsine", arcsine, mpf(1) / 4, 8, lambda z: z * sqrt(z) / asin(sqrt(z)))
