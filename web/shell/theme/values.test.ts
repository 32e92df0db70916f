import {
  cleanColour,
  cleanCssVarName,
  cleanCssVarValue,
  cleanDash,
  cleanEasing,
  cleanFontList,
  cleanFontShorthand,
  cleanLength,
  cleanShadow,
  cleanTime,
} from './values';

// Values that try to leave their declaration, load something or run something.
const HOSTILE = [
  'url(https://evil.example/x.png)',
  'URL( "https://evil.example/x.png" )',
  'u\\72l(https://evil.example/x)',
  'red;}body{display:none}',
  'red} :root{--qs-bg:red',
  '#fff;background:url(x)',
  'expression(alert(1))',
  'javascript:alert(1)',
  '@import "https://evil.example/x.css"',
  'image-set("https://evil.example/a.png" 1x)',
  'red !important',
  '</style><script>alert(1)</script>',
  '#fff\n}',
  '/* */ red',
  '',
  '   ',
];

describe('every value kind refuses hostile input', () => {
  const cleaners = {
    colour: cleanColour,
    length: cleanLength,
    time: cleanTime,
    shadow: cleanShadow,
    fontList: cleanFontList,
    fontShorthand: cleanFontShorthand,
    easing: cleanEasing,
    cssVarValue: cleanCssVarValue,
  };
  for (const [kind, clean] of Object.entries(cleaners)) {
    it.each(HOSTILE)(`${kind} refuses %j`, (value) => {
      expect(clean(value)).toBeNull();
    });
  }
  it.each([null, undefined, 42, {}, ['#fff']])('non-strings are refused: %j', (value) => {
    expect(cleanColour(value)).toBeNull();
    expect(cleanCssVarValue(value)).toBeNull();
    expect(cleanFontList(value)).toBeNull();
  });
});

describe('colours', () => {
  it.each([
    ['#0e0e18', '#0e0e18'],
    [' #FFF ', '#FFF'],
    ['#d4a8471f', '#d4a8471f'],
    ['rgba(17,19,29,.86)', 'rgba(17,19,29,.86)'],
    ['rgb(10 20 30 / 50%)', 'rgb(10 20 30 / 50%)'],
    ['hsl(210deg, 40%, 20%)', 'hsl(210deg, 40%, 20%)'],
    ['oklch(70% 0.1 200)', 'oklch(70% 0.1 200)'],
    ['transparent', 'transparent'],
  ])('%s is kept', (value, expected) => expect(cleanColour(value)).toBe(expected));

  it.each(['#12', '#12345', 'red', 'rgb(a,b,c)', 'rgba(1,2,3', 'hsl(var(--x))', 'oklch(1 2 3) red'])('%s is refused', (value) =>
    expect(cleanColour(value)).toBeNull(),
  );
});

describe('lengths, times, easing, dash', () => {
  it.each([['8px'], ['0'], ['1.5rem'], ['-2px'], ['100%'], ['9999px']])('length %s', (v) => expect(cleanLength(v)).toBe(v));
  it.each(['8', 'px', '8 px', '8vmax', 'calc(1px + 2px)', '1e3px'])('length %s refused', (v) => expect(cleanLength(v)).toBeNull());
  it.each(['0.12s', '120ms', '0'])('time %s', (v) => expect(cleanTime(v)).toBe(v));
  it.each(['12px', '-1s', 'fast'])('time %s refused', (v) => expect(cleanTime(v)).toBeNull());
  it.each(['ease', 'ease-in-out', 'cubic-bezier(.2,.8,.2,1)', 'steps(4, end)'])('easing %s', (v) => expect(cleanEasing(v)).toBe(v));
  it.each(['cubic-bezier(a,b,c,d)', 'bounce', 'ease{', 'var(--x)'])('easing %s refused', (v) => expect(cleanEasing(v)).toBeNull());
  it.each(['', '4 2', '4,2'])('dash %j', (v) => expect(cleanDash(v)).toBe(v));
  it.each(['4;2', 'url(x)', '4 2}'])('dash %j refused', (v) => expect(cleanDash(v)).toBeNull());
});

describe('shadows', () => {
  it.each([
    ['none', 'none'],
    ['0 2px 4px rgba(0,0,0,.1)', '0 2px 4px rgba(0,0,0,.1)'],
    ['inset 0 0 0 1px #d4a8474d', 'inset 0 0 0 1px #d4a8474d'],
    ['0 1px 2px #000, 0 4px 8px rgba(0,0,0,.2)', '0 1px 2px #000, 0 4px 8px rgba(0,0,0,.2)'],
  ])('%s is kept', (value, expected) => expect(cleanShadow(value)).toBe(expected));

  it.each([
    ['two colours in a layer', '0 1px #000 #fff'],
    ['an unknown word', '0 1px 2px glow'],
    ['a variable', '0 1px 2px var(--x)'],
    ['an unbalanced parenthesis', '0 1px rgba(0,0,0'],
  ])('%s is refused', (_name, value) => expect(cleanShadow(value)).toBeNull());
});

describe('font lists and shorthands', () => {
  it.each([
    ['"Playfair Display", Georgia, serif', '"Playfair Display", Georgia, serif'],
    ["'DM Sans', sans-serif", '"DM Sans", sans-serif'],
    ['Literata', 'Literata'],
    ['"Noto Serif Armenian", serif', '"Noto Serif Armenian", serif'],
  ])('%s → %s', (value, expected) => expect(cleanFontList(value)).toBe(expected));

  it.each([
    ['a quote inside the name', '"Evil"Font", serif'],
    ['a brace', 'Georgia{'],
    ['an unterminated quote', '"Georgia, serif'],
    ['an escape', '"Geo\\72gia"'],
    ['a function', 'local(Georgia)'],
  ])('%s is refused', (_name, value) => expect(cleanFontList(value)).toBeNull());

  it('keeps a type scale entry and re-quotes its family list', () => {
    expect(cleanFontShorthand("700 56px/1.2 'Playfair Display', Georgia, serif")).toBe(
      '700 56px/1.2 "Playfair Display", Georgia, serif',
    );
    expect(cleanFontShorthand('italic 600 1rem sans-serif')).toBe('italic 600 1rem sans-serif');
  });
  it.each(['700 big Georgia', '56px', 'bold 12px url(x)', '12px Georgia; color: red'])('type scale %j refused', (v) =>
    expect(cleanFontShorthand(v)).toBeNull(),
  );
});

describe('custom properties', () => {
  it.each(['--qs-bg', '--color-accent', '--bg', '--qs_x-1'])('name %s', (v) => expect(cleanCssVarName(v)).toBe(v));
  it.each(['qs-bg', '-qs-bg', '--', '--a b', '--a;b', '--a}', '--a:b'])('name %j refused', (v) => expect(cleanCssVarName(v)).toBeNull());

  it.each([
    'var(--qs-gold)',
    'var(--qs-gold, var(--gold))',
    'rgba(0,0,0,0.35)',
    '0 6px 20px rgba(0,0,0,.12)',
    'linear-gradient(180deg, var(--qs-panel), var(--qs-panel2))',
    '"Playfair Display", serif',
    '224, 145, 58',
    '.38',
  ])('value %s is kept', (v) => expect(cleanCssVarValue(v)).toBe(v));

  it.each([
    ['a variable name that is not one', 'var(x)'],
    ['a fetch through another function', 'cross-fade(url(a), url(b))'],
    ['src()', 'src("https://evil.example/f.woff2")'],
    ['a colon', 'a:b'],
    ['a lone quote', '"abc'],
    ['a quote holding a paren trick', '"a" url(x)'],
    ['a backslash', '\\75rl(x)'],
    ['unbalanced parentheses', 'rgba(0,0,0'],
  ])('%s is refused', (_name, v) => expect(cleanCssVarValue(v)).toBeNull());
});
