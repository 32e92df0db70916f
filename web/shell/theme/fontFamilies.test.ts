import { describe, expect, it, vi } from 'vitest';
import { BUILT_IN_FONT_FAMILIES, loadBuiltInFonts } from './fontFamilies';

describe('loadBuiltInFonts', () => {
  it('asks for each built-in family by its own name, so the faces of its latin range load', () => {
    const load = vi.fn((_font: string) => Promise.resolve([] as FontFace[]));
    loadBuiltInFonts({ load });
    const asked = load.mock.calls.map(([font]) => font);
    expect(asked).toEqual(BUILT_IN_FONT_FAMILIES.map(({ family }) => `16px "${family}"`));
  });

  it('leaves a face that fails to load, or an engine without font loading, to the stylesheet', () => {
    const handled = vi.fn();
    const load = vi.fn((_font: string) => ({ catch: handled }) as unknown as Promise<FontFace[]>);
    expect(() => loadBuiltInFonts({ load })).not.toThrow();
    // Each load's failure is taken, none left to reach the window as an unhandled rejection.
    expect(handled).toHaveBeenCalledTimes(BUILT_IN_FONT_FAMILIES.length);
    expect(() => loadBuiltInFonts(undefined)).not.toThrow();
  });
});
