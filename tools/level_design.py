#!/usr/bin/env python3
# Writes the packed level design (assets/Configs/LvDesign.json) from a few parameters and the
# last balance report, so the enemy line-ups follow the reference player's army:
#
#   ./sim balance --levels 60 --out build/balance
#   tools/level_design.py '{"report":"build/balance/balance.json"}' > assets/Configs/LvDesign.json
#   ./sim check assets/Configs/LvDesign.json && ./sim balance --levels 100
#
# Each level's enemy strength (total hp x total attack) is `beta` times the army's at that level
# in the report (`boss` on every fifth level, `over` per level number); without a report a
# straight-line estimate stands in. Formations cycle through rows, flanks, a wall of warriors, a
# dinosaur rush, a wedge and columns; a boss level puts one big unit in the middle with guards.
# The card stats below must match src/content/CardCatalog.cpp.
# Parameters used for the shipped design:
#   {"beta":0.7,"boss":0.75,"over":{"3":0.45,"4":0.55,"10":0.6,"20":0.62,"35":0.68,"40":0.68,"46":0.65},
#    "report":"<the report of the previous design>"}
import json, sys, math
# Card stats (hp, atk) per level, index = level - 1 (the shipped catalogues).
DINO = [(120,12),(250,25),(530,53),(1100,110),(2300,230),(4900,490),(10000,1000),(22000,2200),(45000,4500),(95000,9500)]
CHAR = [(70,15),(150,32),(310,66),(650,140),(1400,290),(2900,610),(6000,1300),(12500,2700),(26500,5700),(55500,12000)]
ARG = sys.argv[1] if len(sys.argv) > 1 else '{}'
if ARG in ('-h', '--help'):
    # The header comment above is the help.
    with open(__file__) as me:
        for line in me.readlines()[1:]:
            if not line.startswith('#'): break
            print(line[2:].rstrip())
    sys.exit(0)
try:
    P = json.loads(ARG) if ARG.lstrip().startswith('{') else json.load(open(ARG))
except (OSError, ValueError) as e:
    sys.exit(f'level_design.py: cannot read the parameters {ARG!r}: {e} (see --help)')
LEVELS = P.get('levels', 60)
B0 = P.get('b0', 430); B1 = P.get('b1', 205)
BETA = P.get('beta', 0.75); BOSS = P.get('boss', 0.9)
REPORT = json.load(open(P['report']))['coinsOnly'] if 'report' in P else None
over = {int(k): v for k, v in P.get('over', {}).items()}  # per-level beta overrides (1-based)

def hp(kind, lv): return (DINO if kind == 'D' else CHAR)[lv-1][0]
def atk(kind, lv): return (DINO if kind == 'D' else CHAR)[lv-1][1]
def power(units): return sum(hp(k,l) for k,l,_ in units) * sum(atk(k,l) for k,l,_ in units)
def centre_out(row): return [row*5+c for c in (2,1,3,0,4)]
FRONT, MID, BACK = centre_out(0), centre_out(1), centre_out(2)
def flanks(row): return [row*5+c for c in (1,3,0,4)]

# Each pattern: the positions in the order they fill, each with its kind.
PATTERNS = {
  'rows':   [('D',s) for s in FRONT] + [('C',s) for s in BACK] + [('D',s) for s in MID],
  'flanks': [('D',s) for s in flanks(0)] + [('C',s) for s in flanks(2)] + [('D',s) for s in flanks(1)] + [('C',12),('C',7)],
  'wall':   [('C',s) for s in FRONT] + [('D',s) for s in MID] + [('C',s) for s in BACK],
  'rush':   [('D',s) for s in FRONT] + [('D',s) for s in MID] + [('C',s) for s in BACK],
  'wedge':  [('D',2),('D',6),('D',8),('C',12),('D',5),('D',9),('C',10),('C',14),('C',11),('C',13),('D',1),('D',3),('D',7)],
  'columns':[('D',1),('D',3),('C',11),('C',13),('D',6),('D',8),('D',0),('D',4),('C',10),('C',14),('C',12),('D',2)],
}
ORDER = ['rows','flanks','wall','rush','wedge','columns']
CAP = P.get('cap', 9)

def compose(target, pattern, cap):
    pos = PATTERNS[pattern]
    for L in range(1, 11):
        units = []
        for kind, slot in pos:
            if power(units) >= target or len(units) >= cap: break
            units.append([kind, L, slot])
        if power(units) >= target or L == 10:
            # Trim: lower the last units while the line-up stays at or above the target.
            for u in reversed(units):
                while u[1] > 1:
                    u[1] -= 1
                    if power(units) < target:
                        u[1] += 1; break
            return units, power(units)
    return units, power(units)

def boss(target, i):
    # One big unit in the middle and its guards; the boss carries a good share of the strength.
    kind = 'D' if (i // 5) % 2 == 0 else 'C'
    bl = 1
    while bl < 10 and power([[kind, bl+1, 0]]) <= target * 0.3: bl += 1
    units = [[kind, bl, 2 if kind == 'D' else 7]]
    guards = [('C',11),('C',13),('D',1),('D',3),('C',10),('C',14),('C',12),('D',0),('D',4)] if kind == 'D' else \
             [('D',1),('D',3),('D',2),('C',11),('C',13),('D',0),('D',4),('C',12)]
    gl = max(1, bl - 2)
    gi = 0
    while power(units) < target:
        if gi < len(guards) and len(units) < 7:
            k, s = guards[gi]; gi += 1
            units.append([k, gl, s])
        else:
            weakest = min(units[1:] or units, key=lambda u: u[1])
            if weakest[1] >= 10: break
            weakest[1] += 1
    return units, power(units)

levels = []
for i in range(LEVELS):
    n = i + 1
    if i == 0:
        levels.append({"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11},{"type":"CHARACTER","lv":1,"posIndex":12},{"type":"DINOSAUR","lv":1,"posIndex":7}],
                       "liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7},{"type":"CHARACTER","lv":1,"posIndex":12}],"lvInfo":1})
        continue
    if i == 1:
        # The second level teaches the dinosaur purchase: a small line-up.
        levels.append({"lv":2,"liAOData":[],"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":1},{"type":"DINOSAUR","lv":1,"posIndex":3},{"type":"CHARACTER","lv":1,"posIndex":12}],"lvInfo":1})
        continue
    isBoss = n % 5 == 0
    beta = over.get(n, BOSS if isBoss else BETA)
    if REPORT and i < len(REPORT):
        target = beta * REPORT[i]['armyHp'] * REPORT[i]['armyAtk']
    else:
        target = beta * (B0 + B1 * i) * (78 + 29 * i)
    if isBoss:
        units, total = boss(target, i)
    else:
        units, total = compose(target, ORDER[(i - 1) % len(ORDER)], CAP)
    units.sort(key=lambda u: u[2])
    levels.append({"lv": n, "liAOData": [], "liEOData": [{"type": "DINOSAUR" if k == 'D' else "CHARACTER", "lv": l, "posIndex": s} for k, l, s in units],
                   "lvInfo": 2 if isBoss else 1})

out = ['{', '  "liLvData": [']
for j, l in enumerate(levels):
    def ul(us): return ', '.join(json.dumps(u, separators=(',', ':')) for u in us)
    out.append('    {"lv": %d, "lvInfo": %d,' % (l['lv'], l['lvInfo']))
    out.append('     "liAOData": [%s],' % ul(l['liAOData']))
    out.append('     "liEOData": [%s]}%s' % (ul(l['liEOData']), ',' if j < len(levels) - 1 else ''))
out += ['  ]', '}']
print('\n'.join(out))
