#!/usr/bin/env python3
"""Expected screen bytes of a scripted pvtdeck session.

Reads an answers file (the bytes given to standard input) and writes the
bytes that pvtdeck must put on standard output when both standard input and
standard output are redirected: the screen's open-line flag is false only
until the first record, reads write no line end, every later record gets the
line advance of an open line, and the closing message follows a CR LF.

This is a model of the dialogue written from the screen texts alone, kept
apart from the program, so that a case's stdout can be checked against it:

    python3 tests/transcripts/tools/screen_model.py < CASE/answers > CASE/stdout

It covers the sessions the transcript cases script: named input files (no
blank name), fixed-field numbers with a decimal point or none, and the free
form menu choice as a plain integer.
"""
import re
import struct
import sys

# The screens, as descriptor lists.
BANNER = "(/,/,/,/,'----------------------------------------------',/,/,'  WELCOME TO THE PHASE BEHAVIOR SIMULATION',/,/,' PACKAGE FOR HYDROCARBON SYSTEMS. THIS PROGRAM',/,/,' SETS UP AN INPUT FILE TO BE USED WITH THE',/,/,' THE PENG-ROBISON EQUATION OF STATE',/,/,'-----------------------------------------------',/,/)"
CAPABILITIES = "(/,' THIS PROGRAM IS CAPABLE OF:',/,/,5X,' 1) INDEPENDENT EQUILIBRIUM CALCULATIONS',/,5X,' 2) GAS RESERVOIR DEPLETION CALCULATIONS',/,5X,' 3) OIL RESERVOIR DEPLETION CALCULATIONS',/,5X,' 4) SUCCESSIVE FLASH CALCULATIONS',/,/,/,/,' PRESS RETURN',' TO CONTINUE')"
MIXING = "(/,/,/,/,/,/,' THIS PROGRAM HAS THE CAPIBILITY TO MIX',' SEVERAL',/,' DIFFERENT STREAMS WITH SPECIFIED MOLAR',' RATIOS',/,' TO ARRIVE AT THE FINAL FEED COMPOSITION. THE',/,' INPUT DATA CAN BE STACKED FOR SEVERAL DIFFERENT',/,' FINAL FEED COMPOSITIONS.',/,/)"
NOTE = "(/,/,/,' NOTE:',/,5X,' THE PENG-ROBINSON EQUATION OF STATE',' CAN BE USED FOR OIL',/,5X,' RESERVOIRS BUT IT IS NOT',' ADVISIABLE',/,/,/,' PRESS ENTER TO CONTINUE',/,/,/)"
MENU = "(/,/,/,/,/,/,/,/,/,/,' WOULD YOU LIKE TO :',/,5X,' 1) CREATE A FILE',/,5X,' 2) RUN THE PHASE BEHAVIOR',' SIMULATION PACKAGE',/,5X,' 3) VIEW DATA INPUT FORMAT',/,5X,' 4) EXIT THE PROGRAM',/,' ENTER THE NUMBER ',/,/,/,/,/,/,/,/,/)"
RUN_INFO = "(/,/,/,/,/,' IF YOU WANT TO RUN THE PHASE BEHAVIOR',' SIMULATION PACKAGE',/,' EXIT THIS PROGRAM AND TYPE',/,/,' TARNO <d:FNAME.DAT >d:FNAME.OUT',/,/,' THE INPUT FILE: d:FNAME.DAT MUST BE CREATED',/,' OR EXIST',' IN ORDER TO RUN THE PACKAGE. THE PROGRAM',/,' WILL GENERATE',' THE OUTPUT FILE: d:FNAME.OUT.',/,/,/,/,/,' HIT ENTER TO',' CONTINUE',/,/,/)"
FORMAT_INFO = "(/,/,/,/,/,' TO VIEW THE DATA INPUT FORMAT',/,/,' EXIT THE PROGRAM AND TYPE',/,/,10X,' TYPE HELP.DOC',/,/,/,/,/,/,/,' HIT ENTER TO CONTINUE',/,/,/,/,/)"
FILE_NAME = "(/,/,/,/,/,/,/,/,/,' WHAT IS THE NAME OF THE INPUT FILE ?',/,/,5X,' UP TO 8 LETTERS LONG',/,/,5X,' USE UPPER CASE LETTERS',' THROUGHOUT THIS PROGRAM',/,/,/,/,/,/,/,/)"
NFEED = "(/,' HOW MANY FEEDS ARE THERE (NFEED)')"
FEED_NUMBER = "(/,' ENTER DATA FOR FEED #',I3)"
MIX = "(/,' ENTER THE NUMBER OF COMPONENTS  (MIX)')"
MHYP = "(/,' ENTER THE NUMBER OF FRACTIONS, C6 & HIGHER  (MHYP)')"
NOUT = "(/,' DO YOU WANT THE K(i,j) VALUES PRINTED OUT ? (NOUT)',/,5X,' 0) DO NOT PRINT OUT K(i,j) VALUES',/,5X,' 1) PRINT OUT',' K(i,j) VALUES')"
ICORR = "(/,' ENTER THE CORRELATION WANTED TO OBTAIN  (ICORR)',/,' Tc, Pc, AND W',/,5X,' 0) QX-1 CORRELATION',/,5X,' 1) QX-2 CORRELATION',/,5X,' 2) QX-3 (CAVETT`S)',' CORRELATION')"
IPR = "(/,' ENTER THE NUMBER FOR THE TYPE OF CALCULATION  (IPR)',/,5X,' 0) INDEPENDENT EQUILIBRIUM CALCULATION',/,5X,' 1) GAS RESERVOIR DEPLETION CALCULATION',/,5X,' 2) OIL RESERVOIR DEPLETION CALCULATION',/,5X,' 3) SUCCESSIVE FLASH CALCULATION')"
ISHORT = "(/,' REPORT PRINTOUT FORM:  ENTER       (ISHORT)',/,5X,' 1)  PRINT ONLY THE MATERIAL BALANCE INFORMATION',/,5X,' 2) PRINT OUT THE WHOLE REPORT')"
COMPONENT_TABLE = "(/,' THE IDENTIFICATION NUMBERS FOR THE STANDARD','  (NUMB)',/,' COMPONENTS ARE:',/,/,3X,' 1) METHANE',6X,' 9)  N - C7',/,3X,' 2) ETHANE',7X,' 10) N - C8',/,3X,' 3) PROPANE',6X,' 11) N - C9',/,3X,' 4) I - C4',7X,' 12) N - C10',/,3X,' 5) N - C4',7X,' 13) NITROGEN',/,3X,' 6) I - C5',7X,' 14) CARBON DIOXIDE',/,3X,' 7) N - C5',7X,' 15) HYDROGEN',' SULFIDE',/,3X,' 8) N - C6',7X,' 16) TOLUENE',/,/,' ENTER THE ORDER OF THE COMPONENTS,',/,' PLEASE REMEMBER',' THIS ORDER ')"
FRACTION_NOTE = "(/,/,/,' THE FOLLOWING SECTION ASSUMES NO HYDROCARBON',' FRACTION',/,' CHARACTERISTICS ARE AVAILABLE. IF YOU HAVE',' INFORMATION SUCH AS',/,' BOILING POINT, DENSITY, OR',' MOLECULAR WEIGHT,  EDIT CARD #3',/,' OF THIS INPUT FILE.',' THE FORMAT IS A4, 7F10.4, F6.1')"
TITLE = "(/,' ENTER FRACTION NAME (C6) (TITLE)')"
AK_OPTION = "(/,' OPTIONS FOR METHANE INTERACTION PARAMETERS  (AK)',/,' ARE ALL THESE THE SAME ?',/,3X,' 1) YES  2) NO')"
AK_VALUE = "(/,' ENTER',/,' 0.0 IF INTERACTION PARAMETERS ARE SET',' TO ZERO OR',/,' 2.0 IF INTERACTION PARAMETERS ARE TO BE',' ESTIMATED FROM DENSITY CORR.')"
AK_FRACTION = "(/,' ENTER INTERACTION PARAMETERS FOR ',A4)"
FK = "(/,' METHANE INTERACTION PARAMETER SECTION    (FK)',/,5X,' ENTER FRACTION PARAMETER')"
REFER = "(/,' WHAT IS THE TITLE FOR THE OUTPUT   (REFER)',/,5X,' (UP TO 70 CHARACTERS LONG) ')"
NSTREAM = "(/,' ENTER THE NUMBER OF STREAMS TO BE MIXED (NSTREAM)',/,' TO ARRIVE AT THE NEW FEED COMPOSITE')"
HADING = "(/,' WHAT IS STREAM # ',I2,' TITLE ? (HADING)')"
RATE = "(/,' ENTER THE RELATIVE MOLAL RATE OF THE STREAM  (RATE)')"
FEED = "(/,' ENTER MOLES OR MOLE FRACTIONS FOR ALL STANDARD','  (FEED)',/,' COMPONENTS AND HYDROCARBON FRACTIONS IN THE',' ORDER',/,' PREVIOUSLY CHOSEN')"
NPT = "(/,/,' ENTER THE NUMBER OF CONDITIONS WHICH INDEPENDENT',/,' EQUILIBRIUM CALCULATION WILL BE PERFORMED  (NPT)')"
OPERATIONS = "(/,' WELCOME TO THE INDEPENDENT EQUILIBRIUM CALCULATION',' SECTION',/,' THERE IS A CHOICE OF:',/,5X,' 1 = FLASH',' CALCULATION',/,5X,' 2 = BUBBLE POINT PRESSURE',/,5X,' 3 = DEWPOINT PRESSURE',/,5X,' 4 = RETROGRADE DEWPOINT PRESSURE',/,5X,' 5 = DEWPOINT TEMPERATURE',/,5X,' 6 = RETROGRADE DEWPOINT TEMPERATURE')"
IPROCS = "(/,' ENTER THE #',I1,' OPERATION TO BE PERFORMED (IPROCS)')"
PSI = "(/,' ENTER THE PRESSURE (PSIG)  (PSI)')"
TFAR = "(/,' ENTER THE TEMPERATURE (F)  (TFAR)')"
NPR = "(/,/,/,' ENTERING THE DEPLETION CALCULATION SECTION',/,/,/,' ENTER THE NUMBER OF DEPLETION CALCULATIONS TO BE MADE  (NPR)',/,' AT CONSTANT RESERVOIR VOLUME')"
PRES = "(/,' ENTER THE MEASURED RESERVOIR PRESSURE','  (PSIG)  (PRES)')"
TRES = "(/,' ENTER THE MEASURED RESERVOIR TEMPERATURE',' (F)  (TRES)')"
NCALC = "(/,' ENTER THE NUMBER OF CALCULATION AT THIS LEVEL (NCALC)',/,5X,' 1:CALCULATE ONLY THE STREAM PRODUCT',/,5X,' >1 DO SUCCESSIVE FLASH CALCULATIONS ON',' THE PRODUCT STREAM',/,/,' PLEASE ENTER NUMBER')"
PRUN = "(/,' ENTER RESERVOIR PRESSURE THE #',I2,' DEPLETION',' LEVEL (psig) (PRUN) ')"
LEVEL_TFAR = "(/,' ENTER THE TEMPERATURE THE #',I2,' DEPLETION LEVEL (F) (TFAR)')"
PSIG = "(/,' ENTER PRESSURE FOR THE FLASH EQUILIBRIUM CALCULATION',' (psig)   (PSIG)')"
FLASH_TFAR = "(/,' ENTER THE TEMPERATURE FOR FLASH EQUILIBRIUM ',' CALCULATION (F)  (TFAR)')"
IPHASE = "(/,' ENTER THE STREAM FOR WHICH THE FLASH CALCULATION IS','  (IPHASE)',/,' TO BE CARRIED OUT',/,5X,' L:TAKE THE LIQUID FROM THE PREVIOUS STAGE',/,5X,' V:TAKE THE VAPOR STREAM FROM THE PREVIOUS STAGE')"
FLASH_NPT = "(/,' WELCOME TO THE SUCCESSIVE FLASH CALCULATION SECTION',/,/,' ENTER THE NUMBER OF SUCCESSIVE FLASHES  (NPT)')"
INITIAL_PRUN = "(/,' ENTER THE INITIAL PRESSURE  (PRUN)')"
INITIAL_TFAR = "(/,' ENTER THE INITIAL TEMPERATURE (TFAR)')"
# Five records; one literal holds double-quote characters.
IBEGIN = ("(/,' WHERE DO YOU WANT TO START THE DEPLETION CALCULATION','   (IBEGIN)',/,' ENTER:',/,"
          "' \"DEWP\" FOR DEWPOINT PRESSURE',/,' OR',' RETURN TO BEGIN AT MEASURED RESERVOIR PRESSURE')")

CLOSING = " THANK YOU FOR YOUR USE"


def parse(fmt):
    """Descriptor list -> list of ('/',), ('lit', s), ('x', n), ('val', kind, w)."""
    body = fmt[1:-1]
    items = []
    i = 0
    while i < len(body):
        if body[i] == ',':
            i += 1
            continue
        if body[i] == "'":
            j = body.index("'", i + 1)
            items.append(('lit', body[i + 1:j]))
            i = j + 1
            continue
        m = re.match(r"/|(\d+)X|(\d*)([AIF])(\d+)(?:\.(\d+))?", body[i:])
        if not m:
            raise ValueError('bad descriptor at ' + body[i:])
        if m.group(0) == '/':
            items.append(('/',))
        elif m.group(1):
            items.append(('x', int(m.group(1))))
        else:
            for _ in range(int(m.group(2) or 1)):
                items.append(('val', m.group(3), int(m.group(4))))
        i += len(m.group(0))
    return items


def render(kind, w, v):
    if kind == 'I':
        t = str(v)
        return '*' * w if len(t) > w else t.rjust(w)
    if kind == 'A':
        return v[:w] if len(v) >= w else v.rjust(w)
    raise ValueError('no reals on the screen')


def records(fmt, values=()):
    """The records of one write of `fmt` (values only where the screens need them)."""
    items = parse(fmt)
    out, cur, held = [], '', 0
    values = list(values)
    pos = 0

    def put(s):
        nonlocal cur, held
        cur += ' ' * held + s
        held = 0

    def run_to_value():
        nonlocal pos, cur, held
        while pos < len(items) and items[pos][0] != 'val':
            it = items[pos]
            if it[0] == '/':
                out.append(cur)
                cur, held = '', 0
            elif it[0] == 'lit':
                put(it[1])
            else:
                held += it[1]
            pos += 1

    for v in values:
        run_to_value()
        if pos == len(items):  # reuse rule
            out.append(cur)
            cur, held, pos = '', 0, 0
            run_to_value()
        put(render(items[pos][1], items[pos][2], v))
        pos += 1
    run_to_value()
    out.append(cur)
    return out


class Screen:
    def __init__(self):
        self.data = bytearray()
        self.open = False

    def show(self, fmt, *values):
        for rec in records(fmt, values):
            assert len(rec) <= 132
            rec = rec or ' '
            c = rec[0]
            if c == '0':
                adv = '\r\n\r\n' if self.open else '\r\n'
            elif c == '1':
                adv = '\r\n\f\b \r'
            elif c == '+':
                adv = '\r'
            else:
                adv = '\r\n' if self.open else ''
            self.data += (adv + rec[1:]).encode('latin-1')
            self.open = True  # reads never clear it when redirected

    def closing(self):
        if self.open:
            self.data += b'\r\n'
        self.data += (CLOSING + '\r\n').encode('latin-1')


class Keyboard:
    def __init__(self, data):
        text = data.decode('latin-1')
        self.lines = [l[:-1] if l.endswith('\r') else l for l in text.split('\n')]
        if self.lines and self.lines[-1] == '':
            self.lines.pop()
        self.next = 0

    def line(self):
        if self.next >= len(self.lines):
            raise EOFError
        self.next += 1
        return self.lines[self.next - 1]

    # Fixed-field replies: a field ends at the line end or a comma.
    def field(self, line, w):
        f = line[:w]
        return f.split(',', 1)[0]

    def i(self, w=4):
        f = re.sub(r'[ \t]', '', self.field(self.line(), w))
        return int(f) if f not in ('', '+', '-') else 0

    def f(self):
        f = re.sub(r'[ \t]', '', self.field(self.line(), 10)).upper().replace('D', 'E')
        if f in ('', '+', '-', '.'):
            x = 0.0
        elif '.' in f:
            x = float(f)
        else:  # no decimal point: the last five digits are decimals
            m, _, e = f.partition('E')
            x = int(m) * 10.0 ** (int(e or 0) - 5)
        return struct.unpack('f', struct.pack('f', x))[0]

    def a(self, w):
        return self.line()[:w]

    def skip(self):
        self.line()

    def menu(self, previous):
        while True:
            tok = self.line().strip(' \t')
            if tok:
                break
        tok = re.split(r'[ \t,/]', tok)[0]
        return int(tok) if tok else previous


class Session:
    def __init__(self, answers):
        self.s = Screen()
        self.k = Keyboard(answers)
        self.ICORR = 0

    def values(self, count):
        """A list read with (I4) or (F10.5): one line per value, one line for none."""
        if count <= 0:
            self.k.skip()
        else:
            for _ in range(count):
                self.k.skip()

    def feed(self, nfeed, number):
        s, k = self.s, self.k
        if nfeed > 1:
            s.show(FEED_NUMBER, number)
        s.show(MIX); mix = k.i()
        s.show(MHYP); mhyp = k.i()
        s.show(NOUT); k.i()
        if mhyp != 0:
            s.show(ICORR); self.ICORR = k.i()
        s.show(IPR); ipr = k.i()
        if ipr == 1:
            s.show(ISHORT); k.i()
        s.show(COMPONENT_TABLE)
        self.values(mix - mhyp)
        if mhyp != 0:
            s.show(FRACTION_NOTE)
            titles = []
            for _ in range(max(mhyp, 0)):
                s.show(TITLE); titles.append(k.a(4).ljust(8))
            s.show(AK_OPTION); option = k.i(1)
            s.show(AK_VALUE)
            if option == 2:
                ak = []
                for t in titles:
                    s.show(AK_FRACTION, t); ak.append(k.f())
            else:
                common = k.f()
                ak = [common] * len(titles)
            if 1.0 in ak:
                s.show(FK)
                self.values(mix)
        s.show(REFER); k.a(64)
        s.show(NSTREAM); nstream = k.i()
        for n in range(1, nstream + 1):
            s.show(HADING, n); k.a(64)
            s.show(RATE); k.f()
            s.show(FEED)
            self.values(mix)
        if ipr in (1, 2):
            self.depletion()
        elif ipr == 3:
            self.successive_flash()
        else:
            self.equilibrium()

    def equilibrium(self):
        s, k = self.s, self.k
        s.show(NPT); npt = k.i()
        s.show(OPERATIONS)
        for i in range(1, npt + 1):
            s.show(IPROCS, i); k.i()
            s.show(PSI); k.f()
            s.show(TFAR); k.f()

    def flash_stage(self):
        s, k = self.s, self.k
        s.show(PSIG); k.f()
        s.show(FLASH_TFAR); k.f()
        s.show(IPHASE); k.a(1)

    def depletion(self):
        s, k = self.s, self.k
        s.show(NPR); npr = k.i()
        s.show(PRES); k.f()
        s.show(TRES); k.f()
        s.show(IBEGIN); k.a(4)
        s.show(NCALC); k.i()
        for j in range(1, npr + 1):
            s.show(PRUN, j); k.f()
            s.show(LEVEL_TFAR, j); k.f()
            self.flash_stage()

    def successive_flash(self):
        s, k = self.s, self.k
        s.show(FLASH_NPT); npt = k.i()
        s.show(INITIAL_PRUN); k.f()
        s.show(INITIAL_TFAR); k.f()
        for _ in range(npt - 1):
            self.flash_stage()

    def create(self):
        s, k = self.s, self.k
        s.show(FILE_NAME)
        if not k.a(20).strip():
            raise ValueError('the model takes named input files only')
        s.show(NFEED); nfeed = k.i()
        for n in range(1, nfeed + 1):
            self.feed(nfeed, n)

    def run(self):
        s, k = self.s, self.k
        s.show(BANNER)
        s.show(CAPABILITIES); k.skip()
        s.show(MIXING)
        s.show(NOTE); k.skip()
        choice = 0
        while True:
            s.show(MENU)
            choice = k.menu(choice)
            if choice == 3:
                s.show(FORMAT_INFO); k.skip()
            elif choice == 2:
                s.show(RUN_INFO); k.skip()
            elif choice == 4:
                break
            else:
                self.create()
        s.closing()
        if k.next != len(k.lines):
            raise ValueError('answers left over after the exit: %d lines' % (len(k.lines) - k.next))
        return bytes(s.data)


if __name__ == '__main__':
    sys.stdout.buffer.write(Session(sys.stdin.buffer.read()).run())
