import { describe, expect, it, vi } from 'vitest';
import { BUILT_IN_FONT_FAMILIES, loadBuiltInFonts } from './fontFamilies';

describe('loadBuiltInFonts', () => {
  it('asks for each built-in family by its own name, so the faces of its latin range load', () => {
    const load = vi.fn((_font: string) => Promise.resolve([] as FontFace[]));
    loadBuiltInFonts({ load });
    expect(load.mock.calls.map(([font]) => font)).toEqual(BUILT_IN_FONT_FAMILIES.map(({ family }) => `16px "${family}"`));
  });

  it('leaves a face that fails to load, or an engine without font loading, to the stylesheet', async () => {
    // A rejection left unhandled fails the run.
    const load = vi.fn(() => Promise.reject(new Error('network')));
    expect(() => loadBuiltInFonts({ load })).not.toThrow();
    await new Promise((settled) => setTimeout(settled, 0));
    expect(load).toHaveBeenCalledTimes(BUILT_IN_FONT_FAMILIES.length);
    expect(() => loadBuiltInFonts(undefined)).not.toThrow();
  });
});
