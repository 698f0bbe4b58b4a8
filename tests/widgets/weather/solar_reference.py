"""Independent reference for the solar day tests: the Sun's crossings and altitudes from PyEphem.

Reads one case per line on standard input: latitude, longitude, day start and day end as seconds since 1970, then
instants (seconds) whose altitude is wanted. Writes one JSON object per case to standard output.
"""
import json
import math
import sys

import ephem


def crossings(observer, start, end, horizon):
    observer.horizon = horizon
    observer.date = ephem.Date(start)
    sun = ephem.Sun()
    result = {}
    for name, step in (("rising", observer.next_rising), ("setting", observer.next_setting)):
        observer.date = ephem.Date(start)
        try:
            when = step(sun, use_center=True)
        except ephem.AlwaysUpError:
            result[name] = "always-up"
            continue
        except ephem.NeverUpError:
            result[name] = "never-up"
            continue
        seconds = (ephem.Date(when).datetime() - EPOCH).total_seconds()
        result[name] = seconds if seconds < end else None
    return result


EPOCH = ephem.Date("1970/1/1 00:00:00").datetime()

for line in sys.stdin:
    fields = line.split()
    if not fields:
        continue
    latitude, longitude, start, end = (float(f) for f in fields[:4])
    observer = ephem.Observer()
    observer.lat = str(latitude)
    observer.lon = str(longitude)
    observer.elevation = 0
    observer.pressure = 0  # no refraction, as the widget's model has none
    to_date = lambda s: ephem.Date(EPOCH) + s / 86400.0
    out = {
        "sun": crossings(observer, to_date(start), end, "-0:49.98"),
        "civil": crossings(observer, to_date(start), end, "-6"),
        "altitudes": [],
    }
    for instant in fields[4:]:
        observer.date = to_date(float(instant))
        sun = ephem.Sun(observer)
        out["altitudes"].append(math.degrees(float(sun.alt)))
    print(json.dumps(out), flush=True)
