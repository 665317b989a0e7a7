#!/usr/bin/env python3
"""Writes the vehicle skeletons content/Animations/Airplane.json and Rocket.json.

Both vehicles have two animations: "animation", the flight across the screen to the next
destination, and "walizka", the same flight with a suitcase swinging under the vehicle.
The paths are sampled from smooth curves into linear keys, so the flight is edited here,
never by hand in the JSON. Units are canvas units (the screen is 1080 wide), the origin is
the middle of the screen.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
DURATION = 4.6
SAMPLE = 0.1
PUFFS = 14


def smoothstep(t):
    return t * t * (3.0 - 2.0 * t)


def path(t, rise, bob):
    """Where the vehicle is at time t: across the screen, climbing, with a gentle bob."""
    u = t / DURATION
    x = -950.0 + 1900.0 * (0.5 * u + 0.5 * smoothstep(u))
    y = -220.0 + rise * u + bob * math.sin(2.0 * math.pi * t / 1.7)
    return x, y


def tilt(t, rise, bob):
    """Nose angle in degrees from the path's direction, softened."""
    a = path(max(0.0, t - 0.05), rise, bob)
    b = path(min(DURATION, t + 0.05), rise, bob)
    return 0.6 * math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))


def r(v):
    return round(v, 2)


def times(step):
    n = int(round(DURATION / step))
    return [r(i * step) for i in range(n + 1)]


def flight_timelines(vehicle_bone, rise, bob, tail):
    bones = [{
        "Bone": vehicle_bone,
        "Translate": [{"Time": t, "Value": [r(c) for c in path(t, rise, bob)]} for t in times(SAMPLE)],
        "Rotate": [{"Time": t, "Value": r(tilt(t, rise, bob))} for t in times(SAMPLE)],
    }]
    slots = []
    # Puffs of cloud left behind at the tail: they grow and fade where they were left.
    for i in range(PUFFS):
        born = 0.3 + i * 0.3
        x, y = path(born, rise, bob)
        angle = math.radians(tilt(born, rise, bob))
        px = x + tail * math.cos(angle)
        py = y + tail * math.sin(angle)
        gone = min(DURATION, born + 1.0)
        bones.append({
            "Bone": "puff%d" % i,
            "Translate": [{"Time": 0, "Value": [r(px), r(py)]}],
            "Scale": [{"Time": r(born), "Value": [0.6, 0.6], "Ease": "OutCubic"},
                      {"Time": r(gone), "Value": [1.6, 1.6]}],
        })
        slots.append({
            "Slot": "puff%d" % i,
            "Color": [{"Time": 0, "Value": "#FFFFFF00"},
                      {"Time": r(born - 0.01), "Value": "#FFFFFF00"},
                      {"Time": r(born), "Value": "#FFFFFFE6", "Ease": "InQuad"},
                      {"Time": r(gone), "Value": "#FFFFFF00"}],
        })
    return bones, slots


def suitcase_timelines():
    swing = [{"Time": t, "Value": r(10.0 * math.sin(2.0 * math.pi * t / 1.1))} for t in times(0.05)]
    bones = [{"Bone": "rope", "Rotate": swing},
             {"Bone": "suitcase", "Rotate": [{"Time": k["Time"], "Value": r(-0.5 * k["Value"])} for k in swing]}]
    slots = [{"Slot": name, "Color": [{"Time": 0, "Value": "#FFFFFFFF"}]} for name in ("rope", "suitcase")]
    return bones, slots


def puff_parts():
    bones = [{"Name": "puff%d" % i, "Parent": "root"} for i in range(PUFFS)]
    slots = [{"Name": "puff%d" % i, "Bone": "puff%d" % i, "Sprite": "Sprites/Vehicles/puff.svg",
              "Color": "#FFFFFF00"} for i in range(PUFFS)]
    return bones, slots


def suitcase_parts(vehicle_bone, hang):
    bones = [{"Name": "rope", "Parent": vehicle_bone, "Position": [0, hang]},
             {"Name": "suitcase", "Parent": "rope", "Position": [0, -124]}]
    slots = [{"Name": "rope", "Bone": "rope", "Sprite": "Sprites/Vehicles/rope.svg", "Color": "#FFFFFF00"},
             {"Name": "suitcase", "Bone": "suitcase", "Sprite": "Sprites/Vehicles/suitcase.svg",
              "Color": "#FFFFFF00"}]
    return bones, slots


def animations(vehicle_bone, rise, bob, tail, extra_bones, extra_slots):
    flight_bones, flight_slots = flight_timelines(vehicle_bone, rise, bob, tail)
    case_bones, case_slots = suitcase_timelines()
    return [
        {"Name": "animation", "Duration": DURATION, "Bones": flight_bones + extra_bones, "Slots": flight_slots + extra_slots},
        {"Name": "walizka", "Duration": DURATION, "Bones": flight_bones + extra_bones + case_bones,
         "Slots": flight_slots + extra_slots + case_slots},
    ]


def airplane():
    puff_bones, puff_slots = puff_parts()
    case_bones, case_slots = suitcase_parts("plane", -40)
    bones = [{"Name": "root"}, {"Name": "plane", "Parent": "root", "Scale": [1.25, 1.25]}] + puff_bones + case_bones + [
        {"Name": "body", "Parent": "plane"},
        {"Name": "wing", "Parent": "plane", "Position": [6, -22]},
        {"Name": "propeller", "Parent": "plane", "Position": [160, -9]},
    ]
    slots = puff_slots + case_slots + [
        {"Name": "wing_back", "Bone": "wing", "Sprite": "Sprites/Vehicles/airplane_wing.svg",
         "Position": [18, 30], "Scale": [0.8, 0.7], "Color": "#C9CED6"},
        {"Name": "body", "Bone": "body", "Sprite": "Sprites/Vehicles/airplane_body.svg"},
        {"Name": "wing_front", "Bone": "wing", "Sprite": "Sprites/Vehicles/airplane_wing.svg"},
        {"Name": "propeller", "Bone": "propeller", "Sprite": "Sprites/Vehicles/airplane_propeller.svg"},
    ]
    # The blade seen edge-on turns over and over: its height swings through zero.
    spin = [{"Time": t, "Value": [1, 1 if i % 2 == 0 else -1]} for i, t in enumerate(times(0.1))]
    flap = [{"Time": t, "Value": r(2.0 * math.sin(2.0 * math.pi * t / 0.9))} for t in times(0.1)]
    extra = [{"Bone": "propeller", "Scale": spin}, {"Bone": "wing", "Rotate": flap}]
    return {"type": "Skeleton", "Bones": bones, "Slots": slots,
            "Animations": animations("plane", 420.0, 35.0, -190.0, extra, [])}


def rocket():
    puff_bones, puff_slots = puff_parts()
    case_bones, case_slots = suitcase_parts("rocket", -46)
    bones = [{"Name": "root"}, {"Name": "rocket", "Parent": "root", "Scale": [1.15, 1.15]}] + puff_bones + case_bones + [
        {"Name": "body", "Parent": "rocket"},
        {"Name": "fins", "Parent": "rocket", "Position": [-100, 0]},
        {"Name": "flame", "Parent": "rocket", "Position": [-150, 0]},
    ]
    slots = puff_slots + case_slots + [
        {"Name": "flame", "Bone": "flame", "Sprite": "Sprites/Vehicles/rocket_flame.svg"},
        {"Name": "fins", "Bone": "fins", "Sprite": "Sprites/Vehicles/rocket_fins.svg"},
        {"Name": "body", "Bone": "body", "Sprite": "Sprites/Vehicles/rocket_body.svg"},
    ]
    flicker = [{"Time": t, "Value": [r(1.0 + 0.25 * math.sin(2.0 * math.pi * t / 0.16) + 0.1 * math.sin(2.0 * math.pi * t / 0.37)),
                                      r(1.0 + 0.08 * math.sin(2.0 * math.pi * t / 0.21))]} for t in times(0.04)]
    shake = [{"Time": t, "Value": [0, r(2.0 * math.sin(2.0 * math.pi * t / 0.12))]} for t in times(0.04)]
    extra = [{"Bone": "flame", "Scale": flicker}, {"Bone": "body", "Translate": shake},
             {"Bone": "fins", "Translate": shake}]
    return {"type": "Skeleton", "Bones": bones, "Slots": slots,
            "Animations": animations("rocket", 520.0, 18.0, -230.0, extra, [])}


def write(name, skeleton):
    folder = os.path.join(ROOT, "Animations")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        json.dump(skeleton, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("Airplane.json", airplane())
    write("Rocket.json", rocket())
